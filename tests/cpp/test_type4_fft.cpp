// The DCT-IV of odd length over a real-to-complex FFT and of even length over
// a complex FFT run as a batch of two.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "composite_checks.hpp"
#include "failing_engine.hpp"
#include "fft_adapter.hpp"
#include "kernel_checks.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type4/fft.hpp"
#include "type4/fft_even.hpp"

namespace velta {
namespace {

template <class T>
class Type4Fft : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type4Fft, Precisions);

template <class T>
ExecutorHandle<T> odd(std::size_t n) {
    return *Dct4Odd<T>::create(*make_r2c_fft<T>(n));
}

template <class T>
ExecutorHandle<T> even(std::size_t n) {
    return *Dct4FftEven<T>::create(*make_complex_fft<T>(n, false));
}

TYPED_TEST(Type4Fft, MatchTheReferenceInPlaceOutOfPlaceAndInBatches) {
    using T = TypeParam;
    // Both middle forms (N mod 4 = 1 and 3), and lengths whose FFT is prime.
    for (std::size_t n : {1, 3, 5, 7, 9, 11, 13, 31, 37, 41, 43, 53, 97, 509, 1021}) {
        SCOPED_TRACE("Dct4Odd N=" + std::to_string(n));
        testing::check_every_way_against_reference(*odd<T>(n), TransformType::Dct4);
    }
    // Lengths divisible by 4 and, built directly, twice an odd length.
    for (std::size_t n : {2, 4, 6, 8, 46, 92, 100, 116, 124, 1000}) {
        SCOPED_TRACE("Dct4FftEven N=" + std::to_string(n));
        testing::check_every_way_against_reference(*even<T>(n), TransformType::Dct4);
    }
}

TYPED_TEST(Type4Fft, ScratchLengthsFromThePlans) {
    using T = TypeParam;
    for (std::size_t n : {3, 31, 37, 101}) {
        const std::size_t s = (*make_r2c_fft<T>(n))->complex_scratch_length();
        SCOPED_TRACE(n);
        testing::check_scratch_rules<T>(*odd<T>(n), 4 * n + 2 * s + 1);
    }
    for (std::size_t n : {2, 92, 116}) {
        const std::size_t s = (*make_complex_fft<T>(n, false))->scratch_length();
        SCOPED_TRACE(n);
        testing::check_scratch_rules<T>(*even<T>(n), 4 * n + 2 * s);
    }
}

// An engine that refuses to run after the first block: FftError with its
// text, the first block transformed, the later ones untouched.
TYPED_TEST(Type4Fft, EngineFailureWhileRunning) {
    using T = TypeParam;
    testing::ScopedFftSource<T> scope(&testing::refusing_later_engine<T>);
    auto plan = plan_dct4<T>(92);
    ASSERT_TRUE(plan);
    ASSERT_TRUE((testing::is_a<Dct4FftEven<T>>(*plan)));
    const std::size_t s = (*make_complex_fft<T>(92, false))->scratch_length();
    // One block is one run over A and B.
    testing::check_failure_on_second_block<T>(
        **plan, [] { testing::runs_before_refusal<T>.store(2); },
        DctError::fft_error("Scratch buffer size must be at least " + std::to_string(s + 1) + " but it is " +
                            std::to_string(s)));
    testing::runs_before_refusal<T>.store(-1);
}

// Through an FFT that changes nothing, each output of the even-length
// executor is half the real part of its third-row twiddle times one
// pre-twiddled value: y[2j] from A[j] = (x[j] + i x[N-1-j]) t[j], y[2j+1]
// from B[j] = (x[j] - i x[N-1-j]) t[N+j], each product written out as the
// executor's steps say. The three rows are e^(i pi a) at the double quotients
// a = (k (-2)) / (4N), (3k (-2)) / (4N) and ((2k+1) (-2)) / (8N), in single
// precision rounded to single first, each value correctly rounded. Unit
// impulses make every twiddle in use show alone.
TYPED_TEST(Type4Fft, EvenTwiddlesThroughAnFftThatChangesNothing) {
    using T = TypeParam;
    auto twiddle = [](double numerator, double denominator) {
        const T a = static_cast<T>(numerator / denominator);
        return Complex<T>{testing::mpfr_trig_pi<T>(true, a), testing::mpfr_trig_pi<T>(false, a)};
    };
    for (std::size_t n : {2, 6, 92, 116}) {
        SCOPED_TRACE(n);
        const double quarter = 4.0 * static_cast<double>(n);
        std::vector<Complex<T>> first(n / 2), second(n / 2), third(n);
        for (std::size_t k = 0; k < n / 2; ++k) {
            first[k] = twiddle(static_cast<double>(k) * -2.0, quarter);
            second[k] = twiddle(static_cast<double>(3 * k) * -2.0, quarter);
        }
        for (std::size_t k = 0; k < n; ++k) third[k] = twiddle(static_cast<double>(2 * k + 1) * -2.0, 2 * quarter);
        std::vector<T> x(n * (n + 1), T(0));
        for (std::size_t b = 0; b < n; ++b) x[b * n + b] = T(1);
        const auto random = testing::sample_input<T>(n, static_cast<std::uint32_t>(n));
        std::copy(random.begin(), random.end(), x.begin() + static_cast<long>(n * n));
        std::vector<T> expected(x.size());
        for (std::size_t b = 0; b <= n; ++b) {
            const T* block = x.data() + b * n;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = i / 2;
                const T low = block[j], high = block[n - 1 - j];
                Complex<T> p;
                if (i % 2 == 0) {
                    const Complex<T> t = first[j];
                    p = {low * t.re - high * t.im, low * t.im + high * t.re};
                } else {
                    const Complex<T> t = second[j];
                    p = {low * t.re + high * t.im, low * t.im - high * t.re};
                }
                expected[b * n + i] = (third[i].re * p.re - third[i].im * p.im) * T(0.5);
            }
        }
        auto actual = x;
        ASSERT_TRUE((*Dct4FftEven<T>::create(*testing::unchanged_complex<T>(n, false)))->execute(actual));
        testing::expect_same_bits(actual, expected);
    }
}

TEST(Type4FftAssertions, Texts) {
    const auto message = testing::assertion_text;
    EXPECT_EQ(message([] { (void)Dct4Odd<double>::create(*make_r2c_fft<double>(8)); }),
              "Dct4Odd size must be odd. Got 8");
    EXPECT_EQ(message([] { (void)Dct4FftEven<float>::create(*make_complex_fft<float>(8, true)); }),
              "Dct4FftEven requires a forward FFT, but an inverse FFT was provided");
    EXPECT_EQ(message([] { (void)Dct4FftEven<double>::create(*make_complex_fft<double>(7, false)); }),
              "Dct4FftEven size must be even. Got 7");
}

}  // namespace
}  // namespace velta
