// The MDCT over a DCT-IV and the IMDCT over a complex FFT: the sums of their
// definitions frame by frame, the frame contract they share, their
// constructors' refusals and the failures of what they run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "failing_engine.hpp"
#include "fft_adapter.hpp"
#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "sampled_sums.hpp"
#include "slow_tests.hpp"
#include "test_type2_support.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using testing::direct_sum;
using testing::sample_input;

template <class T>
class MdctFrames : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(MdctFrames, Precisions);

// The library's accuracy target: relative RMS error <= 8 eps log2 N.
template <class T>
double accuracy_bound(std::size_t n) {
    return 8.0 * std::numeric_limits<T>::epsilon() * std::log2(static_cast<double>(n));
}

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

template <class T>
ExecutorHandle<T> mdct_over_direct_sum(std::size_t n, std::size_t inner_scratch = 0) {
    auto mdct = Mdct<T>::over(direct_sum<T>(TransformType::Dct4, n, inner_scratch));
    EXPECT_TRUE(mdct) << mdct.error().diagnostic();
    return *mdct;
}

// Runs `executor` over `frames` frames of sample_input, with a scratch longer
// than it needs and full of NaN, and compares every output frame with
// `reference_of` its input frame.
template <class T, class Reference>
void expect_frames_match(const DctExecutor<T>& executor, std::size_t in_frame, std::size_t out_frame,
                         std::size_t frames, Reference reference_of) {
    const auto input = sample_input<T>(frames * in_frame, static_cast<std::uint32_t>(in_frame));
    const std::vector<T> source = input;
    std::vector<T> output(frames * out_frame);
    std::vector<T> scratch(executor.scratch_length() + 7, std::numeric_limits<T>::quiet_NaN());
    ASSERT_TRUE(executor.execute_out_of_place_with_scratch(source, output, scratch));
    EXPECT_EQ(source, input);
    for (std::size_t f = 0; f < frames; ++f) {
        const auto expected = reference_of(std::span<const T>(input).subspan(f * in_frame, in_frame));
        const std::span<const T> actual = std::span<const T>(output).subspan(f * out_frame, out_frame);
        EXPECT_LE(reference::relative_rms_error(actual, expected), accuracy_bound<T>(executor.length()))
            << "frame " << f;
    }
}

TYPED_TEST(MdctFrames, PlannedTransformsGiveTheSumsOfEachFrame) {
    using T = TypeParam;
    // IMDCT FFTs of 2, 3, 4, 5, 6 and 7 points, a power of two, 500 = 4 * 125
    // and 511 = 7 * 73; MDCT DCT-IVs of the fixed kernels, the FFT of 92,
    // radix 2 (512), a radix-5 chain (1000) and radix 7 over the mixed radix 2 (1022).
    for (std::size_t n : {4, 6, 8, 10, 12, 14, 92, 512, 1000, 1022}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        auto imdct = Imdct<T>::create(n);
        ASSERT_TRUE(imdct) << imdct.error().diagnostic();
        EXPECT_EQ((*imdct)->length(), n);
        expect_frames_match<T>(**imdct, n, 2 * n, 2, [](std::span<const T> x) { return reference::imdct(x); });
        auto mdct = Mdct<T>::create(n);
        ASSERT_TRUE(mdct) << mdct.error().diagnostic();
        EXPECT_EQ((*mdct)->length(), n);
        EXPECT_EQ((*mdct)->scratch_length(), n + (*plan_dct4<T>(n))->scratch_length());
        expect_frames_match<T>(**mdct, 2 * n, n, 2, [](std::span<const T> x) { return reference::mdct(x); });
    }
}

// IMDCT(MDCT(x)) = (N/2)(x_n - x_(N-1-n)) for n < N and (N/2)(x_n + x_(3N-1-n))
// beyond: neither transform scales or windows, and the aliasing of each half
// is the mirror image of the other.
TYPED_TEST(MdctFrames, TimeDomainAliasingCancellation) {
    using T = TypeParam;
    for (std::size_t n : {4, 6, 8, 10, 256, 1000, 4096}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto x = sample_input<T>(2 * n, static_cast<std::uint32_t>(n));
        std::vector<T> coefficients(n);
        std::vector<T> y(2 * n);
        ASSERT_TRUE((*Mdct<T>::create(n))->execute_out_of_place(x, coefficients));
        ASSERT_TRUE((*Imdct<T>::create(n))->execute_out_of_place(coefficients, y));
        const reference::Real half = static_cast<reference::Real>(n) / 2;
        std::vector<reference::Real> expected(2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            expected[i] = half * (static_cast<reference::Real>(x[i]) - x[n - 1 - i]);
            expected[n + i] = half * (static_cast<reference::Real>(x[n + i]) + x[2 * n - 1 - i]);
        }
        // Two transforms in a row: twice the bound of one.
        EXPECT_LE(reference::relative_rms_error<T>(y, expected), 2 * accuracy_bound<T>(n));
    }
}

TYPED_TEST(MdctFrames, MdctOverADct4GivesTheSumsOfEachFrame) {
    using T = TypeParam;
    for (std::size_t n : {4, 6, 8, 10, 256}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto inner = direct_sum<T>(TransformType::Dct4, n, 3);
        auto mdct = Mdct<T>::over(inner);
        ASSERT_TRUE(mdct) << mdct.error().diagnostic();
        EXPECT_EQ((*mdct)->length(), n);
        EXPECT_EQ((*mdct)->scratch_length(), n + 3);
        expect_frames_match<T>(**mdct, 2 * n, n, 2, [](std::span<const T> x) { return reference::mdct(x); });
        // The DCT-IV ran once per frame and was lent exactly its own scratch.
        EXPECT_EQ(inner->calls(), 2);
        EXPECT_EQ(inner->lent_scratch(), 3u);
    }
}

// Every check of the frame contract, for an executor whose frames are
// `in_frame` samples in and `out_frame` out: the result, and that a failed
// check writes nothing.
template <class T>
void expect_frame_contract(const DctExecutor<T>& executor, std::size_t in_frame, std::size_t out_frame) {
    const std::size_t n = executor.length();
    const std::size_t required = executor.scratch_length();
    const DctError in_place = DctError::invalid_size_multiplier(n, 2 * n);
    for (std::size_t size : {std::size_t{0}, n, 2 * n, 2 * n + 1}) {
        std::vector<T> data(size, T(7));
        std::vector<T> scratch(required + 1);
        EXPECT_EQ(executor.execute(data).error(), in_place) << size;
        EXPECT_EQ(executor.execute_with_scratch(data, scratch).error(), in_place) << size;
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](T v) { return v == T(7); }));
    }

    struct Case {
        std::size_t input, output, scratch;
        Status expected;
    };
    const Case cases[] = {
        {in_frame + 1, out_frame, required, fail(DctError::invalid_size_multiplier(in_frame + 1, in_frame))},
        {in_frame, out_frame + 1, required, fail(DctError::invalid_size_multiplier(out_frame + 1, out_frame))},
        {2 * in_frame, out_frame, required, fail(DctError::invalid_size_multiplier(out_frame, 2 * out_frame))},
        {0, out_frame, required, fail(DctError::invalid_size_multiplier(out_frame, 0))},
        {in_frame, 0, required, fail(DctError::invalid_size_multiplier(0, out_frame))},
        // The sizes are checked before the scratch.
        {in_frame + 1, out_frame, 0, fail(DctError::invalid_size_multiplier(in_frame + 1, in_frame))},
        {in_frame, out_frame, required - 1, fail(DctError::invalid_scratch_size(required, required - 1))},
        {0, 0, required - 1, fail(DctError::invalid_scratch_size(required, required - 1))},
        {0, 0, 0, fail(DctError::invalid_scratch_size(required, 0))},
        {0, 0, required, {}},
        {3 * in_frame, 3 * out_frame, required + 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + " -> " + std::to_string(c.output) + " with " +
                     std::to_string(c.scratch));
        const std::vector<T> input(c.input, T(1));
        std::vector<T> output(c.output, T(7));
        std::vector<T> scratch(c.scratch);
        const Status status = executor.execute_out_of_place_with_scratch(input, output, scratch);
        EXPECT_EQ(status, c.expected);
        if (!status) {
            EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](T v) { return v == T(7); }));
        }
        if (c.scratch == required) {
            std::vector<T> allocated(c.output, T(7));
            EXPECT_EQ(executor.execute_out_of_place(input, allocated), c.expected);
        }
    }
}

TYPED_TEST(MdctFrames, FrameContract) {
    using T = TypeParam;
    for (std::size_t n : {4, 6, 8}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto mdct = mdct_over_direct_sum<T>(n, 5);
        expect_frame_contract<T>(*mdct, 2 * n, n);
        const auto imdct = *Imdct<T>::create(n);
        const std::size_t fft_scratch = (*make_complex_fft<T>(n / 2, false))->scratch_length();
        EXPECT_EQ(imdct->scratch_length(), n + 2 * fft_scratch);
        expect_frame_contract<T>(*imdct, n, 2 * n);
    }
}

TYPED_TEST(MdctFrames, ConstructorsRefuseInOrder) {
    using T = TypeParam;
    const std::size_t huge_even = kNoLimit - 1;  // 2N does not fit the size type
    struct Case {
        std::size_t n;
        DctError expected;
    };
    // N = 2 reaches the DCT-IV planner, which serves it, before the MDCT refuses it.
    const Case refused[] = {
        {0, DctError::zero_sized_dct()},
        {1, DctError::only_even_transform(1)},
        {7, DctError::only_even_transform(7)},
        {2, DctError::invalid_size_multiplier(2, 4)},
        {huge_even, DctError::size_overflow(huge_even, 2)},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Mdct<T>::create(c.n).error(), c.expected) << c.n;
        EXPECT_EQ(Imdct<T>::create(c.n).error(), c.expected) << c.n;
    }

    // Over a given DCT-IV, its length decides.
    const Case over_cases[] = {
        {2, DctError::invalid_size_multiplier(2, 4)},
        {3, DctError::invalid_size_multiplier(3, 4)},
        {5, DctError::only_even_transform(5)},
        {huge_even, DctError::size_overflow(huge_even, 2)},
    };
    for (const Case& c : over_cases)
        EXPECT_EQ(Mdct<T>::over(direct_sum<T>(TransformType::Dct4, c.n)).error(), c.expected) << c.n;
    EXPECT_EQ(Mdct<T>::over(direct_sum<T>(TransformType::Dct4, 8, kNoLimit)).error(),
              DctError::size_overflow(8, kNoLimit));
}

TYPED_TEST(MdctFrames, FailuresOfTheFftAndOfTheDct4) {
    using T = TypeParam;
    {
        testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
        EXPECT_EQ(Imdct<T>::create(8).error(), DctError::cant_create_underlying_fft("the engine refused"));
        // The DCT-IV of 92 runs on an FFT; its planner reports the refusal as FftError.
        EXPECT_EQ(Mdct<T>::create(92).error(), DctError::fft_error("the engine refused"));
    }
    {
        // A plan of 3 points where 4 are needed: the engine refuses to run it.
        testing::ScopedFftSource<T> scope(&testing::mismatched_engine<T>);
        auto imdct = Imdct<T>::create(8);
        ASSERT_TRUE(imdct);
        const std::vector<T> input = sample_input<T>(16);
        std::vector<T> output(32, T(7));
        EXPECT_EQ((*imdct)->execute_out_of_place(input, output).error(),
                  DctError::fft_error("Size 4 is assumed to be multiplier of 3 to execute many DFT, but it wasn't"));
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](T v) { return v == T(7); }));
    }
    // The DCT-IV fails from the second frame on: the first frame holds its
    // coefficients, the later ones are untouched, and the error passes unchanged.
    const std::size_t n = 6;
    const auto inner = direct_sum<T>(TransformType::Dct4, n);
    inner->fail_from_call(1);
    const auto mdct = *Mdct<T>::over(inner);
    const auto input = sample_input<T>(6 * n);
    const std::vector<T> source = input;
    std::vector<T> output(3 * n, T(7));
    EXPECT_EQ(mdct->execute_out_of_place(source, output).error(), DctError::fft_error("injected inner failure"));
    EXPECT_EQ(source, input);
    const auto first = reference::mdct(std::span<const T>(input).first(2 * n));
    EXPECT_LE(reference::relative_rms_error(std::span<const T>(output).first(n), first), accuracy_bound<T>(n));
    EXPECT_TRUE(std::all_of(output.begin() + n, output.end(), [](T v) { return v == T(7); }));
}

// The IMDCT's operations in their order, written out: the twiddles from
// 1/(8N) + (1/N) i in double, rounded to T; the pre-twiddle; the engine's
// FFT of N/2; the post-twiddle and the spreading over the frame.
template <class T>
std::vector<T> imdct_written_out(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const std::size_t h = n / 2;
    const double first = 1.0 / (8.0 * static_cast<double>(n));
    const double step = 1.0 / static_cast<double>(n);
    std::vector<T> c(h);
    std::vector<T> s(h);
    std::vector<Complex<T>> z(h);
    for (std::size_t k = 0; k < h; ++k) {
        const double fraction = first + step * static_cast<double>(k);
        c[k] = static_cast<T>(cospi(fraction));
        s[k] = static_cast<T>(sinpi(fraction));
        const T re = (-x[2 * k]) * c[k] - x[n - 1 - 2 * k] * s[k];
        const T im = x[2 * k] * s[k] - x[n - 1 - 2 * k] * c[k];
        z[k] = {re, im};
    }
    EXPECT_TRUE((*make_complex_fft<T>(h, false))->execute(z));
    std::vector<T> y(2 * n);
    for (std::size_t k = 0; k < h; ++k) {
        const T a = z[k].re * c[k] + z[k].im * s[k];
        const T b = z[k].re * s[k] - z[k].im * c[k];
        y[3 * n / 2 - 1 - 2 * k] = a;
        y[n / 2 + 2 * k] = b;
        if (2 * k < n / 2) {
            y[3 * n / 2 + 2 * k] = a;
            y[n / 2 - 1 - 2 * k] = -b;
        } else {
            y[2 * k - n / 2] = -a;
            y[5 * n / 2 - 1 - 2 * k] = b;
        }
    }
    return y;
}

// The MDCT's operations in their order, written out: the fold, then the
// planned DCT-IV of N out of place.
template <class T>
std::vector<T> mdct_written_out(const std::vector<T>& x) {
    const std::size_t n = x.size() / 2;
    std::vector<T> u(n);
    for (std::size_t k = 0; k < n / 2; ++k) {
        u[k] = -(x[3 * n / 2 - 1 - k] + x[3 * n / 2 + k]);
        u[n / 2 + k] = x[k] - x[n - 1 - k];
    }
    std::vector<T> coefficients(n);
    EXPECT_TRUE((*plan_dct4<T>(n))->execute_out_of_place(u, coefficients));
    return coefficients;
}

TYPED_TEST(MdctFrames, BitsFollowTheOperationOrder) {
    using T = TypeParam;
    for (std::size_t n : {4, 6, 10, 16, 36, 128}) {
        const auto x = sample_input<T>(2 * n, static_cast<std::uint32_t>(n + 1));
        const std::vector<T> coefficients(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        std::vector<T> y(2 * n);
        ASSERT_TRUE((*Imdct<T>::create(n))->execute_out_of_place(coefficients, y));
        EXPECT_EQ(y, imdct_written_out(coefficients)) << n;
        std::vector<T> folded(n);
        ASSERT_TRUE((*Mdct<T>::create(n))->execute_out_of_place(x, folded));
        EXPECT_EQ(folded, mdct_written_out(x)) << n;
    }
}

// Sums of values[i] cos(pi m_i / (4N)) with m_i = start + i step, over the
// period 8N of the MDCT kernel (the DCT-IV of N has the same angles).
template <class T>
reference::Real cosine_sum(const reference::KernelValues& cosines, std::span<const T> values, std::uint64_t start,
                           std::uint64_t step) {
    const std::uint64_t period = cosines.period();
    std::uint64_t m = start % period;
    step %= period;
    reference::Real sum = 0;
    for (const T v : values) {
        sum += static_cast<reference::Real>(v) * cosines(m);
        m += step;
        m -= m >= period ? period : 0;
    }
    return sum;
}

// Long lengths keep the accuracy target, checked on a sample of the outputs
// for random frames and on every output for unit impulses (at the first, the
// middle and the last sample or coefficient, the middle one alone above 2^16
// points; an impulse's transform is one kernel row): IMDCT FFTs of 2^19, of the primes 65537 and 524287 and of odd and
// mixed lengths; MDCT DCT-IVs by radix 2 (2^20), radix-3, -5 and -9 chains
// (393222, 10^6, 708588), the FFT of 94208 = 2^12 * 23 and the mixed radix 2
// (131074, 1048574).
TYPED_TEST(MdctFrames, LongLengthsWithinTheAccuracyTarget) {
    using T = TypeParam;
    if (!testing::slow_tests_enabled()) GTEST_SKIP() << "long lengths: optimised build only";
    for (std::size_t n : {480, 960, 1920, 94208, 131074, 393222, 708588, 1000000, 1048574, 1048576}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const reference::KernelValues cosines(TransformType::Dct4, n);
        const std::uint64_t big_n = n;
        const auto outputs_of = [&](std::size_t count) { return reference::sampled_outputs(count, 1024, 24); };

        const auto mdct = Mdct<T>::create(n);
        const auto imdct = Imdct<T>::create(n);
        ASSERT_TRUE(mdct && imdct);
        const auto samples = sample_input<T>(2 * n, static_cast<std::uint32_t>(n));
        std::vector<T> coefficients(n);
        ASSERT_TRUE((*mdct)->execute_out_of_place(samples, coefficients));
        std::vector<T> picked;
        std::vector<reference::Real> expected;
        for (const std::size_t k : outputs_of(n)) {
            picked.push_back(coefficients[k]);
            expected.push_back(cosine_sum<T>(cosines, samples, (1 + big_n) * (2 * k + 1), 2 * (2 * k + 1)));
        }
        EXPECT_LE(reference::relative_rms_error<T>(picked, expected), accuracy_bound<T>(n)) << "MDCT";

        std::vector<T> rebuilt(2 * n);
        ASSERT_TRUE((*imdct)->execute_out_of_place(coefficients, rebuilt));
        picked.clear();
        expected.clear();
        for (const std::size_t i : outputs_of(2 * n)) {
            picked.push_back(rebuilt[i]);
            expected.push_back(cosine_sum<T>(cosines, std::span<const T>(coefficients), 2 * i + 1 + big_n,
                                             2 * (2 * i + 1 + big_n)));
        }
        EXPECT_LE(reference::relative_rms_error<T>(picked, expected), accuracy_bound<T>(n)) << "IMDCT";

        // An impulse's transform is one row of the kernel cos(pi (2s+1+N) (2c+1) / (4N)),
        // s the sample and c the coefficient.
        auto kernel = [&](std::uint64_t sample, std::uint64_t coefficient) {
            return cosines((2 * sample + 1 + big_n) * (2 * coefficient + 1) % cosines.period());
        };
        // The middle sample and coefficient alone above 2^16 points, as in test_accuracy.cpp.
        const bool long_length = n > 65536;
        for (const std::size_t at : long_length ? std::vector<std::size_t>{n} : std::vector<std::size_t>{0, n, 2 * n - 1}) {
            std::vector<T> frame(2 * n);
            frame[at] = T(1);
            ASSERT_TRUE((*mdct)->execute_out_of_place(frame, coefficients));
            expected.clear();
            for (std::size_t k = 0; k < n; ++k) expected.push_back(kernel(at, k));
            EXPECT_LE(reference::relative_rms_error<T>(coefficients, expected), accuracy_bound<T>(n))
                << "MDCT, impulse at " << at;
        }
        for (const std::size_t at : long_length ? std::vector<std::size_t>{n / 2} : std::vector<std::size_t>{0, n / 2, n - 1}) {
            std::vector<T> impulse(n);
            impulse[at] = T(1);
            ASSERT_TRUE((*imdct)->execute_out_of_place(impulse, rebuilt));
            expected.clear();
            for (std::size_t i = 0; i < 2 * n; ++i) expected.push_back(kernel(i, at));
            EXPECT_LE(reference::relative_rms_error<T>(rebuilt, expected), accuracy_bound<T>(n))
                << "IMDCT, impulse at " << at;
        }
    }
}

}  // namespace
}  // namespace velta
