// Lengths whose memory is not to be had, planned in a process whose address
// space is limited to 1 GiB: each must fail at once with an error value,
// having built nothing large, and the process must go on working. Plans that
// build their parts first, shortest up, filled the memory there is before the
// last part failed (seconds of CPU and the whole limit resident for each).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "planners.hpp"
#include "test_executors.hpp"

namespace velta {
namespace {

constexpr rlim_t address_space = rlim_t{1} << 30;
// All the cases together, where each takes microseconds: a plan that builds
// its parts first takes seconds.
constexpr rlim_t cpu_seconds = 10;

const std::size_t lengths[] = {
    std::size_t{1} << 40,
    3 * (std::size_t{1} << 40),
    (std::size_t{1} << 40) + 1,  // odd: the DCT-I's split radix, an FFT split into legs
    // The FFT of 2N - 1 of the DCT-V splits into legs of a prime m = 4194319
    // (2^22 + 15), whose plans fit, and 32771 of them, whose tables do not.
    (32771 * std::size_t{4194319} + 1) / 2,
    10'000'000'000,
    std::size_t{1} << 62,
    std::size_t{1} << 63,
    std::numeric_limits<std::size_t>::max(),
};

// An error that says the memory (or a size to ask it for) is not to be had,
// in the library's words or in the FFT engine's.
bool is_memory_error(const DctError& error) {
    if (error.kind() == DctErrorKind::OutOfMemory || error.kind() == DctErrorKind::SizeOverflow) return true;
    const bool from_engine =
        error.kind() == DctErrorKind::CantCreateUnderlyingFft || error.kind() == DctErrorKind::FftError;
    return from_engine && (error.text().starts_with("Cannot allocate ") ||
                           error.text().starts_with("Pointer size invalid, it's too big "));
}

// The peak resident memory of this process, in KiB (VmHWM).
std::size_t peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
    return 0;
}

template <class T>
std::vector<std::string> problems_of_precision(const char* precision) {
    struct Planner {
        std::string name;
        std::function<Result<ExecutorHandle<T>>(std::size_t)> plan;
        bool even_only;
    };
    std::vector<Planner> planners;
    for (TransformType kind : testing::all_kinds)
        planners.push_back(
            {testing::kind_name(kind), [kind](std::size_t n) { return plan_transform<T>(kind, n, Scaling::None); },
             false});
    planners.push_back({"MDCT", [](std::size_t n) { return Mdct<T>::create(n); }, true});
    planners.push_back({"IMDCT", [](std::size_t n) { return Imdct<T>::create(n); }, true});

    std::vector<std::string> problems;
    for (const Planner& planner : planners) {
        for (std::size_t n : lengths) {
            const std::string what = std::string(precision) + " " + planner.name + " N=" + std::to_string(n);
            const auto planned = planner.plan(n);
            if (planned) {
                problems.push_back(what + ": planned");
            } else if (planner.even_only && n % 2 == 1) {
                if (planned.error() != DctError::only_even_transform(n))
                    problems.push_back(what + ": " + planned.error().diagnostic());
            } else if (!is_memory_error(planned.error())) {
                problems.push_back(what + ": " + planned.error().diagnostic());
            }
        }
    }
    return problems;
}

// In the limited process: 0 when every length failed as it should and a plan
// was made and run afterwards, 1 (with the problems on stderr) otherwise.
int plan_beyond_the_memory() {
    for (const auto& [resource, limit] : {std::pair{RLIMIT_AS, address_space}, std::pair{RLIMIT_CPU, cpu_seconds}}) {
        rlimit bounds;
        if (getrlimit(resource, &bounds) != 0) return 2;
        bounds.rlim_cur = limit;
        if (setrlimit(resource, &bounds) != 0) return 2;
    }
    auto problems = problems_of_precision<float>("single");
    auto more = problems_of_precision<double>("double");
    problems.insert(problems.end(), more.begin(), more.end());
    // Nothing large was built: a plan that builds its parts first holds most
    // of the limit when it fails.
    const std::size_t peak = peak_resident_kib();
    if (peak > address_space / 1024 / 4) problems.push_back("peak resident " + std::to_string(peak) + " KiB");
    // The process goes on: a plan is made and run.
    std::vector<double> data(1024, 1.0);
    const auto plan = plan_transform<double>(TransformType::Dct2, data.size(), Scaling::None);
    if (!plan || !(*plan)->execute(data) || data[0] != 1024.0) problems.push_back("no plan afterwards");
    for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

TEST(MemoryLimits, LengthsBeyondTheMemoryFailAtOnce) {
    if (sanitized)
        GTEST_SKIP() << "the sanitizers' allocators reserve more address space than the limit, and end the "
                        "process where an allocation of a length beyond the memory fails";
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // A process of its own from the start: its peak resident memory is its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(plan_beyond_the_memory()), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace velta
