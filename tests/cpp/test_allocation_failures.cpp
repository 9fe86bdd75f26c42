// No allocation failure leaves the library as an exception: every allocation
// made while planning, wrapping, composing in two dimensions and running
// fails in turn, once or from there on, and each run must come back with an
// error value, or with a plan that computes its transform. The sanitizer
// build adds that nothing leaks on any of these paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "failing_allocation.hpp"
#include "kind_lengths.hpp"
#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "prime_factors.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "two_dims.hpp"
#include "type2/coprime.hpp"
#include "type2/mixed_radix6.hpp"

namespace velta {
namespace {

using reference::Real;
using testing::Exhaustion;
using testing::fail_each_allocation;

using testing::KindLengths;

// One line per kind: a few lengths that reach each of its composite and
// FFT-based executors.
const std::vector<KindLengths> planned_kinds = {
    // radix 2, 6, 9, 3, 5, 7, 11, 13, split radix over the stage kernels, FFT, and
    // radix 3 over radix 5 over the FFT of 41
    {TransformType::Dct2, "DCT-II", {34, 54, 45, 33, 40, 56, 44, 52, 1024, 41, 615}},
    // kernel, radix 3, split radix, FFT
    {TransformType::Dst2, "DST-II", {7, 12, 32, 10}},
    // kernel, radix 9, 7, 5 and 3, split radix over the kernels, FFT
    {TransformType::Dct3, "DCT-III", {12, 81, 56, 100, 33, 128, 17}},
    // split radix over DCT-III kernels, FFT
    {TransformType::Dst3, "DST-III", {32, 7}},
    // radix 2 and mixed radix 2 over a DCT-II, radix 9 and 7, over a real FFT (odd), over a
    // complex FFT (a multiple of 4)
    {TransformType::Dct4, "DCT-IV", {64, 46, 45, 21, 23, 92}},
    {TransformType::Dst4, "DST-IV", {64, 23}},
    // kernel, FFT, split radix over a DCT-I and a DCT-III
    {TransformType::Dct1, "DCT-I", {5, 10, 33}},
    {TransformType::Dct7, "DCT-VII", {4, 10}},
    {TransformType::Dst7, "DST-VII", {16, 10}},
    // FFT at every length
    {TransformType::Dst1, "DST-I", {8, 15}},
    {TransformType::Dct5, "DCT-V", {8, 15}},
    {TransformType::Dst5, "DST-V", {8, 15}},
    {TransformType::Dct6, "DCT-VI", {8, 15}},
    {TransformType::Dst6, "DST-VI", {8, 15}},
    {TransformType::Dct8, "DCT-VIII", {8, 15}},
    {TransformType::Dst8, "DST-VIII", {8, 15}},
};

// The failures an allocation may turn into: OutOfMemory, or the FFT engine's
// own report of the memory it could not have.
std::string allocation_error_problem(const DctError& error) {
    const bool engine_memory = (error.kind() == DctErrorKind::CantCreateUnderlyingFft ||
                                error.kind() == DctErrorKind::FftError) &&
                               error.message().find("Cannot allocate") != std::string::npos;
    if (error.kind() == DctErrorKind::OutOfMemory || engine_memory) return "";
    return "unexpected error " + error.diagnostic();
}

// Within the accuracy every plan keeps: 8 eps log2 N.
template <class T>
std::string output_problem(std::span<const T> actual, const std::vector<Real>& expected) {
    const double error = reference::relative_rms_error<T>(actual, expected);
    const double bound = 8 * std::numeric_limits<T>::epsilon() * std::log2(static_cast<double>(actual.size()));
    return error <= bound ? "" : "wrong output, relative error " + std::to_string(error);
}

// Making an executor with `make`: an error value that an allocation failure
// explains, or an executor that `verify` finds working.
template <class Make, class Verify>
std::vector<std::string> making_problems(Make make, Verify verify, Exhaustion exhaustion) {
    auto check = [&](const auto& made, bool failed) -> std::string {
        if (!made) return failed ? allocation_error_problem(made.error()) : "failed with no failure injected";
        return verify(**made);
    };
    return fail_each_allocation(make, check, exhaustion);
}

// Verifies an executor (1-D or 2-D) that turns `input` into `expected` in place.
template <class T>
auto transforms(const std::vector<T>& input, const std::vector<Real>& expected) {
    return [&input, &expected](const auto& executor) -> std::string {
        std::vector<T> data = input;
        if (!executor.execute(data)) return "the executor does not run";
        return output_problem<T>(data, expected);
    };
}

// Running a working executor (1-D or 2-D) in place: an allocation failure is
// OutOfMemory(scratch length) with the data untouched, a success `expected`.
template <class T, class Executor>
std::vector<std::string> running_problems(const Executor& executor, const std::vector<T>& input,
                                          const std::vector<Real>& expected, Exhaustion exhaustion) {
    std::vector<T> data = input;
    return fail_each_allocation([&] { return executor.execute(data); },
                                [&](const Status& status, bool) -> std::string {
                                    std::string problem;
                                    if (status) {
                                        problem = output_problem<T>(data, expected);
                                    } else if (status.error() != DctError::out_of_memory(executor.scratch_length())) {
                                        problem = "run failed with " + status.error().diagnostic();
                                    } else if (data != input) {
                                        problem = "a failed run changed the data";
                                    }
                                    data = input;
                                    return problem;
                                },
                                exhaustion);
}

// The orthonormal transform of each block of n.
template <class T>
std::vector<Real> orthonormal_blocks(TransformType kind, const std::vector<T>& input, std::size_t n) {
    std::vector<Real> out;
    for (std::size_t start = 0; start < input.size(); start += n) {
        const auto block = reference::orthonormal<T>(kind, std::span<const T>(input).subspan(start, n));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// The separable orthonormal 2-D transform of one image of h rows of w, left
// transposed: w rows of h.
template <class T>
std::vector<Real> orthonormal_2d(TransformType kind, const std::vector<T>& image, std::size_t w, std::size_t h) {
    const std::vector<Real> rows = orthonormal_blocks<T>(kind, image, w);
    std::vector<Real> transposed(w * h);
    for (std::size_t j = 0; j < h; ++j)
        for (std::size_t u = 0; u < w; ++u) transposed[u * h + j] = rows[j * w + u];
    return orthonormal_blocks<Real>(kind, transposed, h);
}

template <class T>
std::vector<std::string> problems_of_precision(const char* precision, Exhaustion exhaustion) {
    std::vector<std::string> problems;
    auto collect = [&](const std::string& what, const std::vector<std::string>& found) {
        for (const auto& problem : found) problems.push_back(std::string(precision) + " " + what + ", " + problem);
    };

    // Planning with a scaling wrapper, and running the plan on two blocks.
    for (const KindLengths& planned : planned_kinds) {
        for (std::size_t n : planned.lengths) {
            const std::string what = std::string(planned.name) + " N=" + std::to_string(n);
            const auto input = testing::sample_input<T>(2 * n, static_cast<std::uint32_t>(n));
            const auto expected = orthonormal_blocks<T>(planned.kind, input, n);
            auto plan = [&] { return plan_transform<T>(planned.kind, n, Scaling::Ortho); };
            collect(what + " planning", making_problems(plan, transforms<T>(input, expected), exhaustion));
            const auto planned_once = plan();
            if (!planned_once) {
                collect(what, {"no plan without a failure"});
                continue;
            }
            collect(what + " running", running_problems<T>(**planned_once, input, expected, exhaustion));
        }
    }

    // Two dimensions.
    const std::size_t w = 12;
    const std::size_t h = 10;
    const auto rows = *plan_transform<T>(TransformType::Dct2, w, Scaling::Ortho);
    const auto columns = *plan_transform<T>(TransformType::Dct2, h, Scaling::Ortho);
    const auto image = testing::sample_input<T>(w * h, 7);
    const auto expected = orthonormal_2d<T>(TransformType::Dct2, image, w, h);
    collect("2-D executor", making_problems([&] { return TwoDims<T>::create(rows, columns); },
                                            transforms<T>(image, expected), exhaustion));
    collect("2-D run", running_problems<T>(**TwoDims<T>::create(rows, columns), image, expected, exhaustion));

    // The co-prime executor, which no planner builds, over the kernels of 4 and 9.
    const auto four = *plan_dct2<T>(4);
    const auto nine = *plan_dct2<T>(9);
    const auto x = testing::sample_input<T>(36, 9);
    const auto dct2 = reference::dct2<T>(x);
    collect("co-prime", making_problems([&] { return Dct2Coprime<T>::create(four, nine); }, transforms<T>(x, dct2),
                                        exhaustion));

    // The MDCT (2N samples into N coefficients) and the IMDCT, out of place only.
    for (std::size_t n : {4, 12, 30}) {
        const auto frame = testing::sample_input<T>(2 * n, 11);
        const auto coefficients = reference::mdct<T>(frame);
        const auto coefficients_in = std::span<const T>(frame).first(n);
        const auto samples = reference::imdct<T>(coefficients_in);
        auto maps = [](std::span<const T> from, const std::vector<Real>& to) {
            return [from, &to](const DctExecutor<T>& executor) {
                std::vector<T> out(to.size());
                if (!executor.execute_out_of_place(from, out)) return std::string("the executor does not run");
                return output_problem<T>(out, to);
            };
        };
        collect("MDCT N=" + std::to_string(n),
                making_problems([&] { return Mdct<T>::create(n); }, maps(frame, coefficients), exhaustion));
        collect("IMDCT N=" + std::to_string(n),
                making_problems([&] { return Imdct<T>::create(n); }, maps(coefficients_in, samples), exhaustion));
    }
    return problems;
}

std::optional<DctError> error_of(const auto& outcome) {
    if (outcome) return std::nullopt;
    return outcome.error();
}

// What a failure reports when the first allocation fails: the count of
// elements (one for an object, the bytes for an error's text), or
// SizeOverflow where no count can be formed. Copying an error allocates nothing.
TEST(AllocationFailures, FirstAllocationReportsItsElementCount) {
    // Inner executors made before any allocation fails.
    const ExecutorHandle<double> three = testing::direct_dct2<double>(3);
    const ExecutorHandle<double> four = testing::direct_dct2<double>(4);
    const ExecutorHandle<double> five = testing::direct_dct2<double>(5);
    // 7 M wraps to 5 in the size type: the twiddle table of mixed radix 6 must not be sized by it.
    const std::size_t wrapping = std::numeric_limits<std::size_t>::max() / 7 + 1;
    const ExecutorHandle<double> huge = testing::direct_dct2<double>(wrapping);
    // Longer than any text kept in the string object itself.
    const DctError refused = DctError::cant_create_underlying_fft("the engine refused this length");
    struct Case {
        const char* what;
        std::function<std::optional<DctError>()> run;
        DctError expected;
    };
    const std::vector<Case> cases{
        {"DST-II kernel", [] { return error_of(plan_dst2<double>(7)); }, DctError::out_of_memory(1)},
        {"scaling wrapper", [&] { return error_of(wrap_scaling<double>(four, TransformType::Dct2, Scaling::Ortho)); },
         DctError::out_of_memory(1)},
        {"2-D executor", [&] { return error_of(TwoDims<double>::create(three, four)); }, DctError::out_of_memory(1)},
        {"prime factors of 1000 = 2^3 5^3", [] { return error_of(prime_factors(1000)); }, DctError::out_of_memory(2)},
        {"mixed radix 6 twiddles, 7 per index", [&] { return error_of(Dct2MixedRadix6<double>::create(30, five)); },
         DctError::out_of_memory(35)},
        {"mixed radix 6 twiddles past the size type",
         [&] { return error_of(Dct2MixedRadix6<double>::create(6 * wrapping, huge)); },
         DctError::size_overflow(7, wrapping)},
        {"an error's text", [] { return std::optional(DctError::fft_error("the engine refused this length")); },
         DctError::out_of_memory(30)},
        {"a copy of an error with a text", [&] { return std::optional(refused); }, refused},
    };
    for (const Case& c : cases) {
        std::optional<DctError> error;
        bool escaped = false;
        {
            testing::FailingAllocation scope(1);
            try {
                error = c.run();
            } catch (const std::bad_alloc&) {
                escaped = true;
            }
        }
        EXPECT_FALSE(escaped) << c.what;
        if (!escaped) {
            EXPECT_EQ(error, c.expected) << c.what;
        }
    }
}

// Each heap in a process of its own, where the kernel cache is still empty:
// building the shared kernels is then part of planning, and its allocations
// fail too.
TEST(AllocationFailures, EveryAllocationFailsAndComesBackAsAValue) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Exhaustion exhaustion : {Exhaustion::Once, Exhaustion::Lasting}) {
        EXPECT_EXIT(
            {
                auto problems = problems_of_precision<float>("single", exhaustion);
                auto more = problems_of_precision<double>("double", exhaustion);
                problems.insert(problems.end(), more.begin(), more.end());
                for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
                std::exit(problems.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (exhaustion == Exhaustion::Once ? "each allocation failing once" : "the heap exhausted from there on");
    }
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace velta
