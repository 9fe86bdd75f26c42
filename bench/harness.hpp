// Shared pieces of the transform benchmarks: FFTW's real-to-real plans in both
// precisions, a best-of-rounds timer, and one executor timed beside FFTW.
#pragma once

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "executor.hpp"
#include "planners.hpp"

namespace bench {

template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    static Plan plan(int n, int blocks, double* in, double* out, fftw_r2r_kind kind) {
        return fftw_plan_many_r2r(1, &n, blocks, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    static Plan plan(int n, int blocks, float* in, float* out, fftw_r2r_kind kind) {
        return fftwf_plan_many_r2r(1, &n, blocks, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftwf_execute(p); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
};

// Best of five rounds, each repeating `run` for at least 20 ms: the minimum is
// the least disturbed by other work on the machine.
template <class Run>
double nanoseconds_per_call(Run&& run) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        std::size_t calls = 0;
        const auto start = Clock::now();
        auto now = start;
        do {
            for (int i = 0; i < 16; ++i) run();
            calls += 16;
            now = Clock::now();
        } while (now - start < std::chrono::milliseconds(20));
        best = std::min(best, std::chrono::duration<double, std::nano>(now - start).count() / calls);
    }
    return best;
}

// The processor time of the calling thread: on a machine with more runnable
// threads than cores, the time the thread waits for a core is not counted.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

// Microseconds per call of each candidate: nine rounds in which the
// candidates take turns, each round at least 10 ms of back-to-back calls (in
// groups between readings of the clock, so a short call does not time the
// clock); each keeps its best round, so a busy machine slows them alike.
// Wall time, or with ThreadCpuClock the thread's processor time.
template <class Clock = std::chrono::steady_clock, class... Runs>
std::array<double, sizeof...(Runs)> best_rounds_us(Runs&&... runs) {
    auto one_round = [](auto& run) {
        std::size_t calls = 0;
        std::size_t group = 1;
        const auto start = Clock::now();
        auto now = start;
        do {
            for (std::size_t i = 0; i < group; ++i) run();
            calls += group;
            now = Clock::now();
            if (now - start < std::chrono::milliseconds(1)) group *= 2;
        } while (now - start < std::chrono::milliseconds(10));
        return std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(calls);
    };
    std::array<double, sizeof...(Runs)> best;
    best.fill(1e300);
    for (int round = 0; round < 9; ++round) {
        std::size_t index = 0;
        ((best[index] = std::min(best[index], one_round(runs)), ++index), ...);
    }
    return best;
}

// The sixteen kinds by the names the benchmarks take on their command lines.
struct NamedKind {
    const char* name;
    velta::TransformType type;
};

inline constexpr NamedKind named_kinds[] = {
    {"dct1", velta::TransformType::Dct1}, {"dst1", velta::TransformType::Dst1}, {"dct2", velta::TransformType::Dct2},
    {"dct3", velta::TransformType::Dct3}, {"dct4", velta::TransformType::Dct4}, {"dst2", velta::TransformType::Dst2},
    {"dst3", velta::TransformType::Dst3}, {"dst4", velta::TransformType::Dst4}, {"dct5", velta::TransformType::Dct5},
    {"dst5", velta::TransformType::Dst5}, {"dct6", velta::TransformType::Dct6}, {"dst6", velta::TransformType::Dst6},
    {"dct7", velta::TransformType::Dct7}, {"dst7", velta::TransformType::Dst7}, {"dct8", velta::TransformType::Dct8},
    {"dst8", velta::TransformType::Dst8},
};

// The kind of that name; ends the program for an unknown one.
inline const NamedKind& kind_named(const char* name) {
    for (const NamedKind& kind : named_kinds)
        if (std::strcmp(name, kind.name) == 0) return kind;
    std::fprintf(stderr, "unknown kind %s\n", name);
    std::exit(1);
}

// plan_transform(kind, n) unscaled; a plan that fails ends the program with its error.
template <class T>
velta::ExecutorHandle<T> unscaled_plan(velta::TransformType kind, std::size_t n) {
    auto planned = velta::plan_transform<T>(kind, n, velta::Scaling::None);
    if (!planned) {
        std::printf("plan of N = %zu failed: %s\n", n, planned.error().message().c_str());
        std::exit(1);
    }
    return *planned;
}

template <class T>
void fill_random(std::span<T> data) {
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (T& v : data) v = static_cast<T>(uniform(engine));
}

// The lengths named on the command line, or the defaults.
inline std::vector<std::size_t> lengths_from_arguments(int argc, char** argv, std::span<const std::size_t> defaults) {
    if (argc <= 1) return {defaults.begin(), defaults.end()};
    std::vector<std::size_t> lengths;
    for (int i = 1; i < argc; ++i) lengths.push_back(std::strtoul(argv[i], nullptr, 10));
    return lengths;
}

struct Timing {
    double velta;
    double fftw;
};

// ns per block of `executor` and of FFTW's `kind` over the same batch of
// `blocks` blocks, both out of place, velta with caller scratch.
template <class T>
Timing time_beside_fftw(const velta::DctExecutor<T>& executor, std::size_t blocks, fftw_r2r_kind kind) {
    const std::size_t n = executor.length();
    std::vector<T> source(blocks * n);
    std::vector<T> destination(blocks * n);
    std::vector<T> scratch(executor.scratch_length());
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    auto plan = Fftw<T>::plan(static_cast<int>(n), static_cast<int>(blocks), source.data(), destination.data(), kind);
    fill_random<T>(source);
    Timing timing{};
    timing.velta = nanoseconds_per_call([&] {
                       if (!executor.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
                   }) /
                   static_cast<double>(blocks);
    timing.fftw = nanoseconds_per_call([&] { Fftw<T>::execute(plan); }) / static_cast<double>(blocks);
    Fftw<T>::destroy(plan);
    return timing;
}

inline void print_table_header() {
    std::printf("| N | f64 velta ns | f64 FFTW ns | f64 ratio | f32 velta ns | f32 FFTW ns | f32 ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
}

inline void print_table_row(std::size_t n, Timing twice, Timing single) {
    std::printf("| %zu | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f |\n", n, twice.velta, twice.fftw,
                twice.velta / twice.fftw, single.velta, single.fftw, single.velta / single.fftw);
    std::fflush(stdout);
}

// One table: ns per transform of plan_transform(kind, N) (unscaled) beside
// FFTW's `fftw_kind` of the same length, one block per call, both precisions.
inline void print_planned_table(const char* title, velta::TransformType kind, fftw_r2r_kind fftw_kind,
                                std::span<const std::size_t> lengths) {
    std::printf("\n%s\n\n", title);
    print_table_header();
    auto time_length = [&]<class T>(std::size_t n, Timing& timing) {
        auto plan = velta::plan_transform<T>(kind, n, velta::Scaling::None);
        if (!plan) {
            std::printf("| %zu | plan failed: %s | | | | | |\n", n, plan.error().message().c_str());
            return false;
        }
        timing = time_beside_fftw<T>(**plan, 1, fftw_kind);
        return true;
    };
    for (std::size_t n : lengths) {
        Timing twice{};
        Timing single{};
        if (time_length.template operator()<double>(n, twice) && time_length.template operator()<float>(n, single))
            print_table_row(n, twice, single);
    }
}

// One table of fixed kernels: ns per block of the kernel that `lookup(n, T{})`
// returns beside FFTW's `fftw_kind` over the same batch, both precisions. A
// batch spans about 16 KiB of samples: in cache, many blocks per call.
template <class Lookup>
void print_kernel_table(const char* title, Lookup lookup, fftw_r2r_kind fftw_kind,
                        std::span<const std::size_t> lengths) {
    constexpr std::size_t batch_samples = 2048;
    std::printf("\n%s\n\n", title);
    print_table_header();
    auto time_length = [&]<class T>(std::size_t n, Timing& timing) {
        auto kernel = lookup(n, T{});
        if (!kernel || !*kernel) return false;
        timing = time_beside_fftw<T>(**kernel, std::max<std::size_t>(1, batch_samples / n), fftw_kind);
        return true;
    };
    for (std::size_t n : lengths) {
        Timing twice{};
        Timing single{};
        if (!time_length.template operator()<double>(n, twice) || !time_length.template operator()<float>(n, single)) {
            std::printf("| %zu | no kernel | | | | | |\n", n);
            continue;
        }
        print_table_row(n, twice, single);
    }
}

}  // namespace bench
