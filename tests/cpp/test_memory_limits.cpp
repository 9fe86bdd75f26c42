// Plans whose memory is not to be had, made in a process whose address space
// is limited to 1 GiB: each must fail at once with an error value, having
// built nothing large, and the process must go on working. Plans that build
// their parts first, shortest up, filled the memory there is before the last
// part failed (seconds of CPU and the whole limit resident for each): at
// lengths beyond any memory, and at lengths whose samples fit but whose whole
// plan (tables, inner plans and scratch, several times the samples) does not.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "failing_allocation.hpp"
#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "memory.hpp"
#include "planners.hpp"
#include "room.hpp"
#include "slow_tests.hpp"
#include "test_executors.hpp"

namespace velta {
namespace {

constexpr rlim_t address_space = rlim_t{1} << 30;
// All the cases of a test together, where each takes microseconds (and the
// plans that fit milliseconds): a plan that builds its parts first takes
// seconds.
constexpr rlim_t cpu_seconds = 10;

const std::size_t lengths_beyond_any_memory[] = {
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
struct Planner {
    std::string name;
    std::function<Result<ExecutorHandle<T>>(std::size_t)> plan;
    bool even_only;
};

// Every kind, the MDCT and the IMDCT.
template <class T>
std::vector<Planner<T>> every_planner() {
    std::vector<Planner<T>> planners;
    for (TransformType kind : testing::all_kinds)
        planners.push_back(
            {testing::kind_name(kind), [kind](std::size_t n) { return plan_transform<T>(kind, n, Scaling::None); },
             false});
    planners.push_back({"MDCT", [](std::size_t n) { return Mdct<T>::create(n); }, true});
    planners.push_back({"IMDCT", [](std::size_t n) { return Imdct<T>::create(n); }, true});
    return planners;
}

// Each planner at each length must fail with a memory error (or, for an odd
// length of the MDCT and IMDCT, OnlyEvenTransform).
template <class T>
std::vector<std::string> problems_of_precision(const char* precision, std::span<const std::size_t> lengths) {
    std::vector<std::string> problems;
    for (const Planner<T>& planner : every_planner<T>()) {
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

// Each planner at each length must plan.
template <class T>
std::vector<std::string> unplanned(const char* precision, std::span<const std::size_t> lengths) {
    std::vector<std::string> problems;
    for (const Planner<T>& planner : every_planner<T>()) {
        for (std::size_t n : lengths) {
            if (planner.even_only && n % 2 == 1) continue;
            const auto planned = planner.plan(n);
            if (!planned)
                problems.push_back(std::string(precision) + " " + planner.name + " N=" + std::to_string(n) + ": " +
                                   planned.error().diagnostic());
        }
    }
    return problems;
}

bool limit_this_process() {
    for (const auto& [resource, limit] : {std::pair{RLIMIT_AS, address_space}, std::pair{RLIMIT_CPU, cpu_seconds}}) {
        rlimit bounds;
        if (getrlimit(resource, &bounds) != 0) return false;
        bounds.rlim_cur = limit;
        if (setrlimit(resource, &bounds) != 0) return false;
    }
    return true;
}

// Nothing large was built: a plan that builds its parts first holds most of
// the limit when it fails.
void check_peak_resident(std::vector<std::string>& problems) {
    const std::size_t peak = peak_resident_kib();
    if (peak > address_space / 1024 / 4) problems.push_back("peak resident " + std::to_string(peak) + " KiB");
}

// 0 when there are no problems, 1 (with the problems on stderr) otherwise.
int report(const std::vector<std::string>& problems) {
    for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

// In the limited process: every length beyond the memory fails, and a plan is
// made and run afterwards.
int plan_beyond_the_memory() {
    if (!limit_this_process()) return 2;
    auto problems = problems_of_precision<float>("single", lengths_beyond_any_memory);
    auto more = problems_of_precision<double>("double", lengths_beyond_any_memory);
    problems.insert(problems.end(), more.begin(), more.end());
    check_peak_resident(problems);
    // The process goes on: a plan is made and run.
    std::vector<double> data(1024, 1.0);
    const auto plan = plan_transform<double>(TransformType::Dct2, data.size(), Scaling::None);
    if (!plan || !(*plan)->execute(data) || data[0] != 1024.0) problems.push_back("no plan afterwards");
    return report(problems);
}

// Lengths of `bytes` bytes of samples of T, in the shapes that take the
// planners' routes: a power of two, one more (odd: the split radices of the
// DCT-I, an FFT split into legs), two more (even, not a power of two: the
// FFT-based routes), three quarters of a power of two, and the Mersenne
// number below (odd: Rader's or Bluestein's transforms of its factors).
template <class T>
std::vector<std::size_t> lengths_of(std::size_t bytes) {
    const std::size_t n = bytes / sizeof(T);
    return {n, n + 1, n + 2, 3 * n / 4, n - 1};
}

// Half the limit in samples of each length: the samples fit, the whole plan
// (at least twice the samples with its scratch) does not. 1 MiB: the whole
// plan fits.
constexpr std::size_t half_the_limit = address_space / 2;
constexpr std::size_t fitting_bytes = std::size_t{1} << 20;

// In the limited process: every length whose whole plan does not fit fails,
// without building its parts; then every length whose plan fits plans.
int plan_beyond_the_memory_of_the_whole() {
    if (!limit_this_process()) return 2;
    auto problems = problems_of_precision<float>("single", lengths_of<float>(half_the_limit));
    auto more = problems_of_precision<double>("double", lengths_of<double>(half_the_limit));
    problems.insert(problems.end(), more.begin(), more.end());
    check_peak_resident(problems);
    more = unplanned<float>("single", lengths_of<float>(fitting_bytes));
    problems.insert(problems.end(), more.begin(), more.end());
    more = unplanned<double>("double", lengths_of<double>(fitting_bytes));
    problems.insert(problems.end(), more.begin(), more.end());
    return report(problems);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A process of its own from the start, whose peak resident memory is its own.
void expect_clean_exit(int (*child)()) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(child()), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

constexpr const char* sanitizers_reason =
    "the sanitizers' allocators reserve more address space than the limit, and end the process where an "
    "allocation of a length beyond the memory fails";

// A claim asks for itself and every claim still open on its thread, less what
// has been built of them; one that ends, or is not granted, leaves the next
// asking what it would have asked without it.
TEST(MemoryLimits, ClaimsAskForThemselvesAndTheOpenOnes) {
    const std::size_t alone = RoomClaim(0).asked();  // the objects' allowance, with nothing open
    {
        RoomClaim outer(1000);
        ASSERT_TRUE(outer.granted());
        EXPECT_EQ(outer.asked(), alone + 1000);
        {
            const RoomClaim inner(2000);
            EXPECT_EQ(inner.asked(), outer.asked() + alone + 2000);
        }
        {
            const RoomClaim refused(std::numeric_limits<std::size_t>::max() - alone);
            EXPECT_FALSE(refused.granted());
            EXPECT_EQ(refused.asked(), std::numeric_limits<std::size_t>::max());
        }
        EXPECT_EQ(RoomClaim(3000).asked(), outer.asked() + alone + 3000);
        outer.built(600);
        EXPECT_EQ(RoomClaim(3000).asked(), outer.asked() - 600 + alone + 3000);
    }
    EXPECT_EQ(RoomClaim(0).asked(), alone);
    {
        // Bytes claimed ahead for an inner part are asked once, then passed on to it.
        RoomClaim outer(1000);
        outer.pass_on(400);
        EXPECT_EQ(RoomClaim(3000).asked(), outer.asked() - 400 + alone + 3000);
    }
    // Samples of the planners' precision; OutOfMemory counts the samples asked.
    EXPECT_EQ(claim_samples<double>(std::size_t{1} << 62, 3).error(), DctError::size_overflow(std::size_t{1} << 62, 3));
    // Claims whose sum cannot be formed: SizeOverflow, where the samples asked
    // once wrapped to "Cannot allocate 0 bytes to vector".
    for (const std::size_t n : {(std::size_t{1} << 61) - 1, (std::size_t{1} << 62) - 1}) {
        EXPECT_EQ(plan_transform<double>(TransformType::Dct1, n, Scaling::None).error(), DctError::size_overflow(n, 1));
        EXPECT_EQ(plan_transform<float>(TransformType::Dct1, n, Scaling::None).error(), DctError::size_overflow(n, 1));
    }
}

// Lengths around 2^16 through the band of every route: their plans take
// megabytes, past what is granted without asking the allocator. Powers of two
// and their neighbours; 3 and 5 times one; primes whose transform is Rader's
// (65521, 65537: p - 1 smooth) or Bluestein's (65647, 65423, 50021); twice a
// prime; products of large primes (13 * 71^2, 3 * 5 * 17 * 257, 251 * 257);
// and lengths drawn at random once. Each kind's FFT lengths (2N - 1 to
// 8N + 4) take these through further routes: 131071 and 131293 are primes,
// 2 * 49152 - 1 = 197 * 499 splits into two large ones.
constexpr std::size_t budget_lengths[] = {
    65536, 65537, 65535, 65539, 65533, 49152, 40960, 65521, 65647, 65423, 50021,
    2 * 32771, 2 * 39989, 251 * 257, 81517, 38362, 96043, 57101,
};

// The allowance of objects a refused plan may have made besides the 1 MiB
// granted without asking: a few claims' worth (see room.cpp).
constexpr std::size_t built_before_refusal = (std::size_t{1} << 20) + 64 * 1024;

// Under each budget from a quarter of what the plan and a call of it take at
// their peak to just above it, a plan either plans and then runs within the
// budget, or is refused with a memory error having built no more than the
// claims grant without asking. A route that builds a part before it claims
// the rest builds megabytes before it is refused; one whose claims miss a
// part of its scratch plans, then cannot run.
template <class T>
std::vector<std::string> budget_problems(const char* precision, std::span<const std::size_t> lengths) {
    std::vector<std::string> problems;
    for (const Planner<T>& planner : every_planner<T>()) {
        for (std::size_t n : lengths) {
            if (planner.even_only && n % 2 == 1) continue;
            const std::string what = std::string(precision) + " " + planner.name + " N=" + std::to_string(n);
            // The caller's arrays, allocated before the plan as a caller's would be.
            std::vector<T> input(2 * n, T(1));
            std::vector<T> output(2 * n);
            // A call: in place, or from frames of 2N samples to N coefficients and back.
            auto run = [&](const DctExecutor<T>& plan) {
                const std::span<const T> in(input);
                const std::span<T> out(output);
                if (planner.name == "MDCT") return plan.execute_out_of_place(in, out.first(n));
                if (planner.name == "IMDCT") return plan.execute_out_of_place(in.first(n), out);
                return plan.execute(out.first(n));
            };
            auto attempt = [&](std::size_t budget) -> std::string {
                release_cached_blocks();
                const testing::AllocationBudget scope(budget);
                const auto planned = planner.plan(n);
                if (planned) {
                    // Claims of at most 1 MiB in all are granted without asking: a plan
                    // that small may plan in a budget that cannot hold its call.
                    const auto ran = run(**planned);
                    if (ran || budget <= built_before_refusal) return "";
                    return "planned, then its call failed: " + ran.error().diagnostic();
                }
                if (!is_memory_error(planned.error())) return planned.error().diagnostic();
                if (scope.peak() > built_before_refusal)
                    return "refused after building " + std::to_string(scope.peak()) + " bytes: " +
                           planned.error().diagnostic();
                return "";
            };
            std::size_t peak = 0;
            {
                release_cached_blocks();
                const testing::AllocationBudget unlimited(std::numeric_limits<std::size_t>::max());
                const auto planned = planner.plan(n);
                if (!planned || !run(**planned)) {
                    problems.push_back(what + ": no plan without a budget");
                    continue;
                }
                peak = unlimited.peak();
            }
            // Budgets a quarter of the peak to just above it, each a factor above the
            // last: twelve (four under the sanitizers).
            const double step = testing::slow_tests_enabled() ? 1.15 : 1.6;
            for (double budget = peak / 4.0; budget < step * peak; budget *= step) {
                if (auto problem = attempt(static_cast<std::size_t>(budget)); !problem.empty()) {
                    problems.push_back(what + " within " + std::to_string(static_cast<std::size_t>(budget)) +
                                       " bytes (peak " + std::to_string(peak) + "): " + problem);
                    break;
                }
            }
        }
    }
    return problems;
}

TEST(MemoryLimits, PlansWithinABudgetPlanAndRunOrAreRefusedBeforeBuilding) {
    // Under the sanitizers, every ninth length in each precision, the two precisions apart.
    auto sample = [](std::size_t first) {
        std::vector<std::size_t> lengths;
        const std::size_t step = testing::slow_tests_enabled() ? 1 : 9;
        for (std::size_t i = testing::slow_tests_enabled() ? 0 : first; i < std::size(budget_lengths); i += step)
            lengths.push_back(budget_lengths[i]);
        return lengths;
    };
    auto problems = budget_problems<float>("single", sample(0));
    auto more = budget_problems<double>("double", sample(4));
    problems.insert(problems.end(), more.begin(), more.end());
    std::string listed;
    for (const auto& problem : problems) listed += problem + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << listed;
}

TEST(MemoryLimits, LengthsBeyondTheMemoryFailAtOnce) {
    if (sanitized) GTEST_SKIP() << sanitizers_reason;
    expect_clean_exit(plan_beyond_the_memory);
}

TEST(MemoryLimits, PlansLargerThanTheMemoryFailBeforeTheirParts) {
    if (sanitized) GTEST_SKIP() << sanitizers_reason;
    expect_clean_exit(plan_beyond_the_memory_of_the_whole);
}

}  // namespace
}  // namespace velta
