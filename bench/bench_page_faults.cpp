// Minor page faults and microseconds per call of two loops over one transform
// of one length, each after a call of a shorter length has shaped the heap:
//
//   one-shot  plan_transform, then execute on a copy of the input, as
//             velta.dct does (the plan and its tables die with each call)
//   execute   one plan's execute, which obtains its own scratch, over and over
//
// In steady state neither loop should fault: a fault per call means each call
// is handed fresh pages (a heap grown for the call and trimmed at its end).
// Each case runs in a child process of its own, so only its shaping call came
// before it.
//
// Usage: bench_page_faults [kind length shaping_length] ...
//   kind: dct1 ... dct8, dst1 ... dst8 (default: kinds I to IV at the lengths in main)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "harness.hpp"
#include "planners.hpp"

namespace {

using bench::NamedKind;
using bench::kind_named;
using velta::TransformType;

struct Case {
    const NamedKind* kind;
    std::size_t length;
    std::size_t shaping_length;
};

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

struct PerCall {
    double faults;
    double microseconds;
};

// Faults and time per call of `calls` runs of `run`, after a few to settle.
template <class Run>
PerCall per_call(Run&& run) {
    constexpr int settle = 4;
    constexpr int calls = 64;
    for (int i = 0; i < settle; ++i) run();
    const long faults_before = minor_faults();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) run();
    const auto stop = std::chrono::steady_clock::now();
    return {static_cast<double>(minor_faults() - faults_before) / calls,
            std::chrono::duration<double, std::micro>(stop - start).count() / calls};
}

template <class T>
void one_shot(TransformType type, std::span<const T> input, std::vector<T>& data) {
    std::copy(input.begin(), input.end(), data.begin());
    auto plan = velta::plan_transform<T>(type, input.size(), velta::Scaling::None);
    if (!plan || !(*plan)->execute(data)) std::abort();
}

template <class T>
void run_case(const Case& c) {
    {
        std::vector<T> shaping_input(c.shaping_length);
        bench::fill_random<T>(shaping_input);
        std::vector<T> shaping_data(c.shaping_length);
        one_shot<T>(c.kind->type, std::span<const T>(shaping_input), shaping_data);
    }
    std::vector<T> input(c.length);
    bench::fill_random<T>(input);
    std::vector<T> data(c.length);
    const PerCall shots = per_call([&] { one_shot<T>(c.kind->type, std::span<const T>(input), data); });

    auto plan = velta::plan_transform<T>(c.kind->type, c.length, velta::Scaling::None);
    if (!plan) std::abort();
    const PerCall executions = per_call([&] {
        std::copy(input.begin(), input.end(), data.begin());
        if (!(*plan)->execute(data)) std::abort();
    });
    std::printf("| %s | %s | %zu | %zu | %.1f | %.1f | %.1f | %.1f |\n", c.kind->name,
                sizeof(T) == 8 ? "f64" : "f32", c.length, c.shaping_length, shots.faults, shots.microseconds,
                executions.faults, executions.microseconds);
    std::fflush(stdout);
}

template <class T>
void run_in_child(const Case& c) {
    std::fflush(stdout);  // or the child prints what is buffered a second time
    const pid_t child = fork();
    if (child == 0) {
        run_case<T>(c);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Case> cases;
    for (int i = 1; i + 2 < argc; i += 3)
        cases.push_back({&kind_named(argv[i]), std::strtoul(argv[i + 1], nullptr, 10),
                         std::strtoul(argv[i + 2], nullptr, 10)});
    if (cases.empty()) {
        for (const char* name : {"dct2", "dct3", "dct4", "dst2", "dst3", "dst4"}) {
            cases.push_back({&kind_named(name), 65536, 16384});
            cases.push_back({&kind_named(name), 262144, 16384});
            cases.push_back({&kind_named(name), 10007, 4095});
        }
        cases.push_back({&kind_named("dct1"), 65537, 16385});
        cases.push_back({&kind_named("dst1"), 65535, 16383});
    }
    std::printf("| kind | dtype | N | after N | one-shot faults/call | one-shot us | execute faults/call "
                "| execute us |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        run_in_child<double>(c);
        run_in_child<float>(c);
    }
    return 0;
}
