/*
 * Checks the FFT plans from make_complex_fft and make_r2c_fft against a direct DFT from the
 * reference helpers, in float and double, over lengths chosen to reach each factoring path. Each
 * accuracy test plans a length and runs it on random data. It then compares only the bins that
 * checked_bins selects, using relative RMS error against a bound that grows with log2 n. Further
 * tests check that batches match single runs bit for bit and that one plan can serve several
 * threads at once. Others check the exact texts of run and planning failures, the error adapter
 * and the baseline dispatch switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <numbers>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "fft/dispatch.hpp"
#include "fft_adapter.hpp"
#include "fft_reference.hpp"

namespace {

using velta::Complex;
using velta::fft_reference::checked_bins;
using velta::fft_reference::dft;
using velta::fft_reference::random_complex;
using velta::fft_reference::random_real;
using velta::fft_reference::relative_rms_error;
using velta::fft_reference::slow_tests_enabled;

// Every length from 1 to 300, and the larger lengths that exercise each algorithm.
std::vector<std::size_t> accuracy_lengths() {
    std::vector<std::size_t> lengths;
    // Every length up to 300 covers all small factorings; 12288 also appears in the 3 * 2^k run
    // below, so it is checked twice, which only repeats a check.
    for (std::size_t n = 1; n <= 300; ++n) lengths.push_back(n);
    // Powers of two: 512, 1024, ..., 65536, eight lengths.
    for (std::size_t n = 512; n <= 65536; n *= 2) lengths.push_back(n);
    // Three times a power of two: 384 up to 49152.
    for (std::size_t n = 3 * 128; n <= 3 * 16384; n *= 2) lengths.push_back(n);
    // Powers of five: 625, 3125, 15625 and 78125.
    for (std::size_t n = 625; n <= 78125; n *= 5) lengths.push_back(n);
    // 1000 and 4096*3 smooth; 4095 = 3^2*5*7*13 through the unrolled odd
    // radices; primes whose n-1 is smooth and is not; 4369 = 17*257 and
    // 2*65537 with one large prime factor.
    for (std::size_t n : {1000, 12288, 4095, 509, 1021, 4099, 65537, 4369, 131074, 2 * 4099 * 3}) lengths.push_back(n);
    return lengths;
}

template <class T>
double tolerance(std::size_t n) {
    // Taking the max with 1 gives n = 1 the same bound as n = 2, instead of a zero bound that no
    // result could meet.
    const double log2n = std::max(1.0, std::log2(static_cast<double>(n)));
    // The choice goes by size, so double gets 1e-15 and float 1e-6; for example, double at n =
    // 1024 allows 1e-14 and float at n = 4096 allows 1.2e-5.
    return (sizeof(T) == sizeof(double) ? 1e-15 : 1e-6) * log2n;
}

template <class T>
class FftAccuracy : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
// Every TYPED_TEST of FftAccuracy runs once with float and once with double.
TYPED_TEST_SUITE(FftAccuracy, Precisions);

// The forward complex plan must report its length and direction, run in place, and match the
// reference DFT called without a sign argument on the checked bins.
TYPED_TEST(FftAccuracy, ComplexForwardMatchesDirectDft) {
    using T = TypeParam;
    for (std::size_t n : accuracy_lengths()) {
        auto plan = velta::make_complex_fft<T>(n, false);
        ASSERT_TRUE(plan) << n;
        ASSERT_EQ((*plan)->length(), n);
        ASSERT_EQ((*plan)->direction(), velta::Direction::Forward);
        auto data = random_complex<T>(n, n);
        const auto bins = checked_bins(n);
        // The expected values are taken before execute, because the plan overwrites data in place.
        const auto expected = dft(data, bins);
        ASSERT_TRUE((*plan)->execute(data)) << n;
        EXPECT_LT(relative_rms_error(data.data(), bins, expected), tolerance<T>(n)) << "n = " << n;
    }
}

// The real-to-complex plan writes n/2 + 1 bins and is compared with the complex DFT of the same
// samples given zero imaginary parts.
TYPED_TEST(FftAccuracy, RealToComplexMatchesDirectDft) {
    using T = TypeParam;
    for (std::size_t n : accuracy_lengths()) {
        auto plan = velta::make_r2c_fft<T>(n);
        ASSERT_TRUE(plan) << n;
        ASSERT_EQ((*plan)->real_length(), n);
        auto input = random_real<T>(n, n + 1);
        std::vector<Complex<T>> as_complex(n);
        for (std::size_t j = 0; j < n; ++j) as_complex[j] = {input[j], T(0)};
        // A real input of n samples has n/2 + 1 independent bins, the rest being conjugates of
        // these: n = 8 gives 5 and n = 7 gives 4.
        const auto bins = checked_bins(n / 2 + 1);
        const auto expected = dft(as_complex, bins);
        // This copy lets the last check prove that execute never writes into its input.
        const auto original = input;
        std::vector<Complex<T>> output(n / 2 + 1);
        ASSERT_TRUE((*plan)->execute(input, output)) << n;
        EXPECT_LT(relative_rms_error(output.data(), bins, expected), tolerance<T>(n)) << "n = " << n;
        // The 0 bin, and the n/2 bin of even n, are real.
        EXPECT_EQ(output[0].im, T(0));
        if (n % 2 == 0) {
            EXPECT_EQ(output[n / 2].im, T(0));
        }
        EXPECT_EQ(input, original) << "the input is left as it was";
    }
}

// The inverse plan is checked against the reference DFT called with sign +1, at a few lengths of
// each kind: small, prime, composite and with a large prime factor.
TYPED_TEST(FftAccuracy, InverseMatchesDirectDftWithPositiveSign) {
    using T = TypeParam;
    for (std::size_t n : {1, 2, 7, 12, 64, 97, 127, 360, 509, 4369}) {
        auto plan = velta::make_complex_fft<T>(n, true);
        ASSERT_TRUE(plan);
        ASSERT_EQ((*plan)->direction(), velta::Direction::Inverse);
        auto data = random_complex<T>(n, 3 * n);
        const auto bins = checked_bins(n);
        const auto expected = dft(data, bins, +1);
        ASSERT_TRUE((*plan)->execute(data));
        EXPECT_LT(relative_rms_error(data.data(), bins, expected), tolerance<T>(n)) << "n = " << n;
    }
}

// Lengths of every algorithm: the straight radices, a generic odd prime,
// the prime algorithms and a mixed radix with a large prime factor.
const std::size_t batch_lengths[] = {1, 2, 5, 8, 11, 24, 127, 509, 1000, 4369};

// A buffer of count * n values runs as count blocks of n, and the result must equal the same plan
// run on each block alone, bit for bit, for both plan kinds.
TYPED_TEST(FftAccuracy, BatchEqualsSeparateRunsBitForBit) {
    using T = TypeParam;
    constexpr std::size_t count = 3;
    for (std::size_t n : batch_lengths) {
        auto complex_plan = velta::make_complex_fft<T>(n, false);
        auto real_plan = velta::make_r2c_fft<T>(n);
        ASSERT_TRUE(complex_plan && real_plan);

        auto batch = random_complex<T>(count * n, n);
        auto separate = batch;
        // The scratch is sized by the plan's own scratch_length; a shorter one is refused, as
        // RunFailuresCarryTheEngineTexts shows.
        std::vector<Complex<T>> scratch((*complex_plan)->scratch_length());
        ASSERT_TRUE((*complex_plan)->execute_with_scratch(batch, scratch));
        for (std::size_t t = 0; t < count; ++t)
            ASSERT_TRUE((*complex_plan)->execute(std::span(separate).subspan(t * n, n)));
        // Vector equality compares exactly, so any difference in rounding between the batched and
        // single runs fails here.
        EXPECT_EQ(batch, separate) << "complex, n = " << n;

        // This is the bins per block: for n = 1000 it is 501, so the three blocks take 1503
        // outputs.
        const std::size_t bins = n / 2 + 1;
        auto input = random_real<T>(count * n, n);
        std::vector<Complex<T>> batch_output(count * bins);
        std::vector<Complex<T>> separate_output(count * bins);
        // Samples and bins are each passed as three blocks; the plan pairs block t of samples with
        // block t of bins.
        ASSERT_TRUE((*real_plan)->execute(input, batch_output));
        for (std::size_t t = 0; t < count; ++t)
            ASSERT_TRUE((*real_plan)->execute(std::span(input).subspan(t * n, n),
                                              std::span(separate_output).subspan(t * bins, bins)));
        EXPECT_EQ(batch_output, separate_output) << "real, n = " << n;
    }
}

// Four threads share one plan and run it three times each on their own copies; every result must
// equal the single-threaded one, so concurrent runs may not disturb one another.
TYPED_TEST(FftAccuracy, OnePlanRunsOnManyThreadsAtOnce) {
    using T = TypeParam;
    constexpr std::size_t n = 4369;
    auto plan = velta::make_complex_fft<T>(n, false);
    ASSERT_TRUE(plan);
    const auto input = random_complex<T>(n, 5);
    auto expected = input;
    // The expected result is computed on this thread before any worker starts.
    ASSERT_TRUE((*plan)->execute(expected));
    std::vector<std::vector<Complex<T>>> results(4, input);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&plan, &result] {
            for (int repeat = 0; repeat < 3; ++repeat) {
                // Each repeat starts again from the untransformed input still held in result, so
                // all three runs compute the same transform; only the last run is stored.
                auto data = result;
                // On failure the thread leaves result holding the input, which then fails the
                // comparison below.
                if (!(*plan)->execute(data)) return;
                if (repeat == 2) result = data;
            }
        });
    // All threads are joined before the results are read, so the reads cannot overlap the writes.
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

// At length one, the complex plan leaves its value unchanged and the real plan gives one bin
// holding the sample with a zero imaginary part.
TEST(FftPlans, LengthOneCopies) {
    auto complex_plan = velta::make_complex_fft<double>(1, false);
    ASSERT_TRUE(complex_plan);
    std::vector<Complex<double>> value{{2.5, -1.5}};
    ASSERT_TRUE((*complex_plan)->execute(value));
    EXPECT_EQ(value[0], (Complex<double>{2.5, -1.5}));

    auto real_plan = velta::make_r2c_fft<float>(1);
    ASSERT_TRUE(real_plan);
    std::vector<float> input{3.25f};
    // The output is filled with 9s so that an output left unwritten could not pass.
    std::vector<Complex<float>> output(1, {9.0f, 9.0f});
    ASSERT_TRUE((*real_plan)->execute(input, output));
    EXPECT_EQ(output[0], (Complex<float>{3.25f, 0.0f}));
}

// An impulse at 0 gives every bin 1; an impulse at 1 gives e^(-2 pi i k / 8), which fixes the
// forward sign as negative.
TEST(FftPlans, RealEightPointImpulses) {
    auto plan = velta::make_r2c_fft<double>(8);
    ASSERT_TRUE(plan);
    // For n = 8, n/2 + 1 = 5 bins.
    ASSERT_EQ((*plan)->complex_length(), 5u);
    std::vector<double> first{1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<Complex<double>> output(5);
    ASSERT_TRUE((*plan)->execute(first, output));
    for (const auto& bin : output) EXPECT_EQ(bin, (Complex<double>{1, 0}));

    std::vector<double> second{0, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE((*plan)->execute(second, output));
    for (std::size_t k = 0; k < 5; ++k) {
        // For example, k = 2 gives an angle of -pi/2, so the bin should be about (0, -1).
        const double angle = -2 * std::numbers::pi * static_cast<double>(k) / 8;
        EXPECT_NEAR(output[k].re, std::cos(angle), 1e-15) << k;
        EXPECT_NEAR(output[k].im, std::sin(angle), 1e-15) << k;
    }
}

// Run failures come back as errors whose display text is the engine's own message.
TEST(FftPlans, RunFailuresCarryTheEngineTexts) {
    auto plan = velta::make_complex_fft<double>(6, false);
    ASSERT_TRUE(plan);
    std::vector<Complex<double>> seven(7);
    // Seven values are not a whole number of blocks of six, so the run is refused.
    auto wrong_size = (*plan)->execute(seven);
    ASSERT_FALSE(wrong_size);
    EXPECT_EQ(wrong_size.error().display(),
              "Size 7 is assumed to be multiplier of 6 to execute many DFT, but it wasn't");

    std::vector<Complex<double>> six(6);
    // An empty span is refused, not treated as zero blocks.
    auto empty = (*plan)->execute(std::span<Complex<double>>{});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().display(), "Cannot execute FFT on zero-sized buffers");

    auto large = velta::make_complex_fft<double>(4369, false);
    ASSERT_TRUE(large);
    // Length 4369 = 17 * 257 needs scratch, so a buffer one element short can be built.
    const std::size_t required = (*large)->scratch_length();
    ASSERT_GT(required, 0u);
    std::vector<Complex<double>> block(4369);
    std::vector<Complex<double>> short_scratch(required - 1);
    auto too_small = (*large)->execute_with_scratch(block, short_scratch);
    ASSERT_FALSE(too_small);
    EXPECT_EQ(too_small.error().display(), "Scratch buffer size must be at least " + std::to_string(required) +
                                               " but it is " + std::to_string(required - 1));
    // fft_status turns the engine error into a DctError of kind fft_error that carries the same
    // text.
    const auto status = velta::fft_status(too_small);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), velta::DctError::fft_error(too_small.error().display()));

    auto real = velta::make_r2c_fft<float>(10);
    ASSERT_TRUE(real);
    std::vector<float> twenty(20);
    std::vector<Complex<float>> one_block(6);
    // The 20 samples make two blocks of 10, but 6 bins make one block of 10/2 + 1, so the counts 2
    // and 1 disagree.
    auto mismatch = (*real)->execute(twenty, one_block);
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error().display(), "Amount of samples aren't matching (2, 1)");
}

TEST(FftPlans, UnplannableLengthsFailWithEngineText) {
    // A zero length fails at planning, and the engine's text is wrapped in
    // cant_create_underlying_fft.
    auto zero = velta::make_complex_fft<double>(0, false);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error(), velta::DctError::cant_create_underlying_fft("Cannot execute FFT on zero-sized buffers"));
    EXPECT_FALSE(velta::make_r2c_fft<float>(0));

    // Tables of this length overflow the size type: an error, not an exception.
    const std::size_t huge = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
    auto complex_plan = velta::make_complex_fft<double>(huge, false);
    ASSERT_FALSE(complex_plan);
    EXPECT_EQ(complex_plan.error().kind(), velta::DctErrorKind::CantCreateUnderlyingFft);
    auto real_plan = velta::make_r2c_fft<float>(huge);
    ASSERT_FALSE(real_plan);
    EXPECT_EQ(real_plan.error().kind(), velta::DctErrorKind::CantCreateUnderlyingFft);

    // The largest odd length: refused at once, not after factoring it.
    const std::size_t largest_odd = std::numeric_limits<std::size_t>::max();
    auto odd_plan = velta::make_r2c_fft<double>(largest_odd);
    ASSERT_FALSE(odd_plan);
    // The expected message embeds the length in decimal through std::to_string.
    EXPECT_EQ(odd_plan.error(), velta::DctError::cant_create_underlying_fft("Pointer size invalid, it's too big " +
                                                                             std::to_string(largest_odd)));
}

TEST(FftAdapter, IntoFftErrorCarriesTheMessage) {
    // The message gets the same prefix whatever the source kind; a cant_create_underlying_fft
    // converts to an fft_error that carries its text unchanged.
    EXPECT_EQ(velta::into_fft_error(velta::DctError::zero_sized_dct()).message(),
              "Underlying fft error Zero sized DCT is not allowed");
    EXPECT_EQ(velta::into_fft_error(velta::DctError::cant_create_underlying_fft("engine text")),
              velta::DctError::fft_error("engine text"));
    EXPECT_EQ(velta::into_fft_error(velta::DctError::invalid_scratch_size(12, 4)).message(),
              "Underlying fft error Scratch is expected to be at least 12 bytes, but was 4");
}

// The test run repeats these tests with VELTA_FFT_BASELINE=1 to cover the copy
// of the passes that processors without AVX2 take; were the request ignored,
// that run would test the wide copy a second time.
TEST(FftDispatch, BaselineRequestTurnsTheWideCopyOff) {
    const char* request = std::getenv("VELTA_FFT_BASELINE");
    // An unset, empty or "0" value counts as no request and the test is skipped; any other value
    // must switch the wide copy off.
    if (request == nullptr || std::string_view(request) == "" || std::string_view(request) == "0")
        GTEST_SKIP() << "runs when VELTA_FFT_BASELINE is set";
    EXPECT_FALSE(velta::fft::wide_copy_enabled());
}

}  // namespace
