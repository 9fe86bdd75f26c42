// The split-radix and FFT-based DCT-III and DST-III executors and the
// length-1 DCT-III: over test-only direct-sum inner executors against the long
// double reference, the split-radix step bit for bit as written, and their
// checks, scratch and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "composite_checks.hpp"
#include "failing_engine.hpp"
#include "kernel_checks.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type3/fft.hpp"
#include "type3/coprime.hpp"
#include "type3/length_one.hpp"
#include "type3/mixed_radix3.hpp"
#include "type3/mixed_radix5.hpp"
#include "type3/mixed_radix7.hpp"
#include "type3/mixed_radix9.hpp"
#include "type3/split_radix.hpp"

namespace velta {
namespace {

using testing::Composite;
using testing::direct_sum;
using testing::sample_input;
using testing::tolerance;

// Direct-sum DCT-III inner executor of length n that asks for `scratch` elements of scratch.
template <class T>
std::shared_ptr<testing::DirectSum<T>> direct_dct3(std::size_t n, std::size_t scratch = 0) {
    return direct_sum<T>(TransformType::Dct3, n, scratch);
}

// Label for the traces; any kind other than DCT-III is printed as DST-III.
const char* name(TransformType kind) { return kind == TransformType::Dct3 ? "DCT-III" : "DST-III"; }

template <class T>
Result<ExecutorHandle<T>> split_radix(TransformType kind, std::size_t n, ExecutorHandle<T> half,
                                      ExecutorHandle<T> quarter) {
    // Both split-radix executors take the same half and quarter handles, so the tables can build
    // either kind through one call.
    return kind == TransformType::Dct3 ? Dct3SplitRadix<T>::create(n, std::move(half), std::move(quarter))
                                       : Dst3SplitRadix<T>::create(n, std::move(half), std::move(quarter));
}

template <class T>
Result<ExecutorHandle<T>> via_fft(TransformType kind, std::size_t n) {
    // The FFT-based executors are planned from the length alone and take no inner executor.
    return kind == TransformType::Dct3 ? Dct3ViaFft<T>::create(n) : Dst3ViaFft<T>::create(n);
}

template <class T>
std::vector<Composite<T>> composites() {
    std::vector<Composite<T>> cases;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        for (std::size_t n : {4, 8, 16, 32, 64, 128}) {
            // Split radix over a half-length inner executor with scratch s and a quarter-length
            // one with scratch s + 1, so the two inner executors need different amounts of
            // scratch.
            cases.push_back({std::string(name(kind)) + " split radix", kind, n, [kind, n](std::size_t s) {
                                 return split_radix<T>(kind, n, direct_dct3<T>(n / 2, s), direct_dct3<T>(n / 4, s + 1));
                             }});
        }
        // The FFT-based cases ignore the inner-scratch argument because they have no inner
        // executor.
        for (std::size_t n : {1, 2, 3, 4, 5, 7, 8, 16, 17, 30, 41, 64, 97, 100, 255, 509}) {
            cases.push_back({std::string(name(kind)) + " via FFT", kind, n,
                             [kind, n](std::size_t) { return via_fft<T>(kind, n); }});
        }
    }
    // Each odd radix r is built over inner lengths 1, 2, 3, 4, 8 and 13; for example, radix 3 over
    // 13 gives length 39.
    auto odd = [&cases](const char* title, std::size_t r, auto create) {
        for (std::size_t inner : {1, 2, 3, 4, 8, 13}) {
            cases.push_back({title, TransformType::Dct3, r * inner,
                             [inner, create](std::size_t s) { return create(direct_dct3<T>(inner, s)); }});
        }
    };
    odd("radix 3", 3, Dct3MixedRadix3<T>::create);
    odd("radix 5", 5, Dct3MixedRadix5<T>::create);
    odd("radix 7", 7, Dct3MixedRadix7<T>::create);
    odd("radix 9", 9, Dct3MixedRadix9<T>::create);
    // Pairs (w, h) of co-prime lengths give n = w * h; (1, 1) and (7, 1) cover the lengths where
    // one factor is 1, and the second inner executor asks for s + 3 scratch.
    const std::vector<std::pair<std::size_t, std::size_t>> coprime{{5, 3}, {3, 5}, {17, 15}, {4, 3}, {1, 1}, {7, 1}};
    for (auto [w, h] : coprime) {
        cases.push_back({"co-prime", TransformType::Dct3, w * h, [w, h](std::size_t s) {
                             return Dct3Coprime<T>::create(direct_dct3<T>(w, s), direct_dct3<T>(h, s + 3));
                         }});
    }
    return cases;
}

template <class T>
class Type3Composite : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type3Composite, Precisions);

// Out of place (distinct buffers only: the DST-III reads its source reversed
// and never writes it), in place and in batches, against the reference.
TYPED_TEST(Type3Composite, MatchReferenceInPlaceOutOfPlaceAndInBatches) {
    using T = TypeParam;
    // Runs every table entry with inner scratch 0 and then 5, checking all call forms against the
    // reference.
    testing::check_composites_every_way(composites<T>());
}

// A unit impulse at x0 gives 1/2 in every DCT-III output; at x[N-1] it gives
// +1/2, -1/2, ... in the DST-III.
TYPED_TEST(Type3Composite, EdgeImpulses) {
    using T = TypeParam;
    for (const auto& c : composites<T>()) {
        SCOPED_TRACE(c.name + " N=" + std::to_string(c.n));
        const auto executor = *c.build(0);
        // For DCT-III the impulse is at index 0; for DST-III it is at index n - 1.
        std::vector<T> impulse(c.n, T(0));
        impulse[c.kind == TransformType::Dct3 ? 0 : c.n - 1] = T(1);
        ASSERT_TRUE(executor->execute(impulse));
        for (std::size_t k = 0; k < c.n; ++k) {
            // For DST-III, odd k expects -0.5 and even k expects +0.5; for DCT-III every k expects
            // 0.5.
            const double expected = c.kind == TransformType::Dst3 && k % 2 ? -0.5 : 0.5;
            const double slack = std::is_same_v<T, float> ? 1e-6 : 1e-15;
            EXPECT_NEAR(impulse[k], expected, slack) << k;
        }
    }
}

// The step written plainly, one index at a time, over the same inner
// executors, with (c, s) the correctly rounded cosine and sine of
// pi (2j+1) / (2N): the executor (which runs several indices per vector, the
// quarter on a and b as one batch) must give these results bit for bit. The
// DST-III is the DCT-III of the reversed block with its odd outputs negated.
template <class T>
std::vector<T> plain_split_radix(TransformType kind, std::span<const T> block, const DctExecutor<T>& half,
                                 const DctExecutor<T>& quarter) {
    const std::size_t n = block.size();
    const std::size_t h = n / 2;
    const std::size_t m = n / 4;
    std::vector<T> x(block.begin(), block.end());
    // DST-III is computed as DCT-III of the reversed block, and its odd outputs are negated at the
    // end.
    if (kind == TransformType::Dst3) std::reverse(x.begin(), x.end());
    std::vector<T> even(h), a(m), b(m);
    // Even-indexed samples form the input to the half-length transform.
    for (std::size_t j = 0; j < h; ++j) even[j] = x[2 * j];
    // Index 0 of a and b has only one neighbour in range, so that sample is doubled instead of
    // added to a neighbour.
    a[0] = x[1] + x[1];
    b[0] = x[n - 1] + x[n - 1];
    for (std::size_t j = 1; j < m; ++j) {
        // For j >= 1, a sums the odd samples on either side of 4j, and b takes the difference of
        // the odd samples mirrored from the top; for n = 8 and j = 1 these are x3 + x5 and x3 -
        // x5.
        a[j] = x[4 * j - 1] + x[4 * j + 1];
        b[j] = x[n - 1 - 4 * j] - x[n + 1 - 4 * j];
    }
    // The inner transforms run in place; a failure is recorded but does not stop the computation.
    EXPECT_TRUE(half.execute(even));
    EXPECT_TRUE(quarter.execute(a));
    EXPECT_TRUE(quarter.execute(b));
    std::vector<T> y(n);
    for (std::size_t j = 0; j < m; ++j) {
        const long numerator = static_cast<long>(2 * j + 1);
        const long denominator = static_cast<long>(2 * n);
        // c and s are cos and sin of pi (2j+1) / (2n); for n = 8 and j = 0 the angle is pi/16.
        const T c = testing::rounded_trig_pi<T>(true, numerator, denominator);
        const T s = testing::rounded_trig_pi<T>(false, numerator, denominator);
        // The sign of b alternates with j before it is rotated together with a.
        const T b_signed = j % 2 == 0 ? b[j] : -b[j];
        const T u = c * a[j] + s * b_signed;
        const T v = s * a[j] - c * b_signed;
        // Each j writes four outputs: j, n-1-j, h-1-j and h+j. For n = 8 these are {0,7,3,4} when
        // j = 0 and {1,6,2,5} when j = 1, so every index is written exactly once.
        y[j] = even[j] + u;
        y[n - 1 - j] = even[j] - u;
        y[h - 1 - j] = even[h - 1 - j] + v;
        y[h + j] = even[h - 1 - j] - v;
    }
    if (kind == TransformType::Dst3)
        for (std::size_t k = 1; k < n; k += 2) y[k] = -y[k];
    return y;
}

TYPED_TEST(Type3Composite, SplitRadixGivesThePlainStepBitForBit) {
    using T = TypeParam;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        // Every power of two from 4 to 1024 is tested, which is nine lengths.
        for (std::size_t n = 4; n <= 1024; n *= 2) {
            SCOPED_TRACE(std::string(name(kind)) + " N=" + std::to_string(n));
            auto half = direct_dct3<T>(n / 2);
            auto quarter = direct_dct3<T>(n / 4);
            const auto x = sample_input<T>(n, static_cast<std::uint32_t>(n));
            std::vector<T> y(n);
            // The plain step receives the same half and quarter objects, so any difference in the
            // result comes from the step itself.
            ASSERT_TRUE((*split_radix<T>(kind, n, half, quarter))->execute_out_of_place(x, y));
            testing::expect_same_bits(y, plain_split_radix<T>(kind, x, *half, *quarter));
        }
    }
}

TYPED_TEST(Type3Composite, SplitRadixLendsItsInnerExecutorsExactlyTheirScratch) {
    using T = TypeParam;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        // Inner scratch needs of 3 and 9 are chosen so that each executor lent the wrong amount
        // shows in lent_scratch.
        auto half = direct_dct3<T>(32, 3);
        auto quarter = direct_dct3<T>(16, 9);
        auto executor = *split_radix<T>(kind, 64, half, quarter);
        // 73 is the length 64 plus 9, for inner executors that ask for 3 and 9.
        EXPECT_EQ(executor->scratch_length(), 64u + 9u);
        std::vector<T> data(64, T(1));
        // 200 elements are more than required, so the test can see that the executor passes each
        // inner executor only its own amount.
        std::vector<T> scratch(200);
        ASSERT_TRUE(executor->execute_with_scratch(data, scratch));
        EXPECT_EQ(half->lent_scratch(), 3u);
        EXPECT_EQ(quarter->lent_scratch(), 9u);
    }
}

// The checks in their order, before anything is written.
TYPED_TEST(Type3Composite, ChecksComeFirstAndWriteNothing) {
    using T = TypeParam;
    for (const auto& c : composites<T>()) {
        SCOPED_TRACE(c.name + " N=" + std::to_string(c.n));
        // Inner scratch 2 ensures that every composite built over inner executors requires some
        // scratch.
        const auto executor = *c.build(2);
        const std::size_t n = c.n;
        const std::size_t required = executor->scratch_length();
        std::vector<T> short_scratch(required - 1);
        std::vector<T> empty;
        // The scratch check comes first, before any length check, even with empty data and an
        // empty output.
        EXPECT_EQ(executor->execute_with_scratch(empty, short_scratch).error(),
                  DctError::invalid_scratch_size(required, required - 1));
        EXPECT_EQ(executor->execute_out_of_place_with_scratch(empty, empty, short_scratch).error(),
                  DctError::invalid_scratch_size(required, required - 1));
        const auto original = sample_input<T>(2 * n + 1);
        // Every length is a multiple of 1, so 2n + 1 is rejected only when n > 1.
        if (n > 1) {
            auto data = original;
            EXPECT_EQ(executor->execute_with_scratch(data, short_scratch).error(),
                      DctError::invalid_size_multiplier(2 * n + 1, n));
            EXPECT_EQ(executor->execute(data).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
            // A rejected in-place call must leave the data bit for bit as it was.
            testing::expect_same_bits(data, original);
        }

        const std::span<const T> source(original);
        std::vector<T> destination(n, T(3));
        // A 2n-sample source against an n-sample destination is a length mismatch reported as (2n,
        // n).
        EXPECT_EQ(executor->execute_out_of_place(source.first(2 * n), destination).error(),
                  DctError::out_of_place_size_doesnt_match(2 * n, n));
        std::vector<T> longer(n + 1, T(3));
        // For n > 1 the (n + 1)-element destination fails the multiple-of-n check; at n = 1 it is
        // reported as the mismatch (1, 2).
        EXPECT_EQ(executor->execute_out_of_place(source.first(n), longer).error(),
                  n > 1 ? DctError::invalid_size_multiplier(n + 1, n) : DctError::out_of_place_size_doesnt_match(1, 2));
        // Lengths that match but scratch that is short still give the scratch error.
        EXPECT_EQ(executor->execute_out_of_place_with_scratch(source.first(n), destination, short_scratch).error(),
                  DctError::invalid_scratch_size(required, required - 1));
        // After every rejected call the destination still holds its initial 3s.
        EXPECT_EQ(destination, std::vector<T>(n, T(3)));
    }
}

// An inner failure on the second block is returned unchanged: the first block
// holds its result, the second and third are left as they were.
TYPED_TEST(Type3Composite, InnerFailureLeavesTheFailingBlockUnwritten) {
    using T = TypeParam;
    struct Case {
        std::string name;
        // The inner executor that is set to fail; each run of the composite calls it once per
        // block.
        std::shared_ptr<testing::DirectSum<T>> failing;  // runs once per block
        ExecutorHandle<T> executor;
    };
    std::vector<Case> cases;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        auto half = direct_dct3<T>(16);
        auto quarter = direct_dct3<T>(8);
        // The half executor is the one set to fail, and a separate quarter executor is used.
        cases.push_back({std::string(name(kind)) + " split radix, half", half,
                         *split_radix<T>(kind, 32, half, direct_dct3<T>(8))});
        // The quarter executor is the one set to fail, and a separate half executor is used.
        cases.push_back({std::string(name(kind)) + " split radix, quarter", quarter,
                         *split_radix<T>(kind, 32, direct_dct3<T>(16), quarter)});
    }
    auto inner = direct_dct3<T>(4);
    // Radix 3 over an inner length of 4 gives 12 samples per block, and radix 9 over an inner
    // length of 2 gives 18.
    cases.push_back({"radix 3", inner, *Dct3MixedRadix3<T>::create(inner)});
    inner = direct_dct3<T>(2);
    cases.push_back({"radix 9", inner, *Dct3MixedRadix9<T>::create(inner)});
    auto longer = direct_dct3<T>(5);
    auto shorter = direct_dct3<T>(3);
    // The co-prime composite over lengths 5 and 3 gives 15 samples; either the longer or the
    // shorter inner executor is set to fail.
    cases.push_back({"co-prime, long", longer, *Dct3Coprime<T>::create(longer, direct_dct3<T>(3))});
    cases.push_back({"co-prime, short", shorter, *Dct3Coprime<T>::create(direct_dct3<T>(5), shorter)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arming lambda makes failure start at the call after the current count, so the first
        // block's inner call succeeds and the second block's call fails.
        testing::check_failure_on_second_block(
            *c.executor, [&c] { c.failing->fail_from_call(c.failing->calls() + 1); },
            DctError::fft_error("injected inner failure"));
    }
}

TEST(Type3SplitRadix, BrokenInnerLengthsRaiseTheirTexts) {
    auto message = [](TransformType kind) {
        return testing::assertion_text(
            [kind] { (void)split_radix<double>(kind, 16, direct_dct3<double>(8), direct_dct3<double>(5)); });
    };
    // The half length 8 is compared with twice the quarter length 5, which is 10, so the assertion
    // reports left 8 and right 10.
    EXPECT_EQ(message(TransformType::Dct3),
              "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DCT-III\n"
              "  left: 8\n right: 10");
    EXPECT_EQ(message(TransformType::Dst3),
              "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DST-III\n"
              "  left: 8\n right: 10");
}

// A twiddle table too large for the address space gives OutOfMemory(N/4), a
// scratch length beyond the size type SizeOverflow; the inner handles are released.
TEST(Type3SplitRadix, TablesAndScratchThatCannotBeHad) {
    // huge is 2 to the power (bits - 3), so the length 4 * huge still fits in size_t but its
    // twiddle table cannot be allocated.
    constexpr std::size_t huge = std::size_t{1} << (sizeof(std::size_t) * 8 - 3);
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        // DirectSum only stores its fields, so inner executors of these lengths allocate nothing.
        auto half = direct_dct3<double>(2 * huge);
        auto quarter = direct_dct3<double>(huge);
        auto result = split_radix<double>(kind, 4 * huge, half, quarter);
        ASSERT_FALSE(result);
        // The error carries huge, which is N/4, the number of twiddles.
        EXPECT_EQ(result.error(), DctError::out_of_memory(huge));
        // A use count of 1 shows that the failed create kept no copy of either inner handle.
        EXPECT_EQ(half.use_count(), 1);
        EXPECT_EQ(quarter.use_count(), 1);

        // Scratch of most - 20 plus the length 32 exceeds the largest size_t, which gives
        // SizeOverflow.
        auto greedy = direct_dct3<double>(16, most - 20);
        auto small = direct_dct3<double>(8);
        auto overflowing = split_radix<double>(kind, 32, greedy, small);
        ASSERT_FALSE(overflowing);
        EXPECT_EQ(overflowing.error(), DctError::size_overflow(32, most - 20));
        EXPECT_EQ(greedy.use_count(), 1);
    }
}

TYPED_TEST(Type3Composite, FftScratchIsTwiceLengthAndEngineScratch) {
    using T = TypeParam;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        for (std::size_t n : {1, 5, 17, 100}) {
            const std::size_t engine = (*make_complex_fft<T>(n, false))->scratch_length();
            // For example, n = 5 with engine scratch e requires 10 + 2e.
            EXPECT_EQ((*via_fft<T>(kind, n))->scratch_length(), 2 * (n + engine)) << n;
        }
    }
}

// Engine failures: a plan that cannot be made is CantCreateUnderlyingFft with
// the engine's text; a run that fails is FftError, the failing block untouched.
TYPED_TEST(Type3Composite, FailingEngine) {
    using T = TypeParam;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        SCOPED_TRACE(name(kind));
        {
            // While the scope lasts, plans come from an engine that refuses, so create fails with
            // the engine's text.
            testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
            EXPECT_EQ(via_fft<T>(kind, 17).error(), DctError::cant_create_underlying_fft("the engine refused"));
        }
        // This engine's plans are created successfully but fail when run, so the run itself
        // returns FftError.
        testing::ScopedFftSource<T> scope(&testing::mismatched_engine<T>);
        auto executor = via_fft<T>(kind, 17);
        ASSERT_TRUE(executor);
        // 34 samples are two blocks of length 17.
        const auto input = sample_input<T>(34);
        std::vector<T> data = input;
        const DctError failure =
            DctError::fft_error("Size 17 is assumed to be multiplier of 3 to execute many DFT, but it wasn't");
        EXPECT_EQ((*executor)->execute(data).error(), failure);
        // The failed in-place run leaves the data unchanged.
        EXPECT_EQ(data, input);
        std::vector<T> output(34, T(7));
        EXPECT_EQ((*executor)->execute_out_of_place(input, output).error(), failure);
        // The failed out-of-place run leaves the output holding its initial 7s.
        EXPECT_EQ(output, std::vector<T>(34, T(7)));
    }
}

// The twiddles e^(-i pi k / (2N)) as the FFT-based executors take them:
// sincospi at the double quotient (k (-2)) / (4N), in single precision
// rounded to single first and evaluated there, each value correctly rounded.
template <class T>
Complex<T> quarter_sample_twiddle(std::size_t k, std::size_t n) {
    // The quotient is formed in double and only then rounded to T, as the comment above describes.
    const T fraction = static_cast<T>((static_cast<double>(k) * -2.0) / (4.0 * static_cast<double>(n)));
    return {testing::mpfr_trig_pi<T>(true, fraction), testing::mpfr_trig_pi<T>(false, fraction)};
}

// Through an FFT that changes nothing, each output is one real part of the
// multiplier's values, as written: Z[0] = x[0]/2 (DCT-III; x[N-1]/2 for the
// DST-III) and Re Z[k] = (x[k] Re w[k] - x[N-k] Im w[k]) 0.5 (the DST-III reads
// x[N-1-k] and x[k-1]); y[2m] = Re Z[m] and y[2m+1] = Re Z[N-1-m], negated
// for the DST-III. Every unit impulse makes every twiddle show alone.
TYPED_TEST(Type3Composite, FftTwiddlesThroughAnEngineThatChangesNothing) {
    using T = TypeParam;
    testing::ScopedFftSource<T> scope(&testing::unchanged_engine<T>);
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        const bool sine = kind == TransformType::Dst3;
        for (std::size_t n : {2, 17, 30, 100, 509}) {
            SCOPED_TRACE(::testing::Message() << name(kind) << " N=" << n);
            // There are n + 1 blocks: block b holds a unit impulse at index b, and the last block
            // holds random samples.
            std::vector<T> x((n + 1) * n, T(0));
            for (std::size_t b = 0; b < n; ++b) x[b * n + b] = T(1);
            const auto random = sample_input<T>(n, static_cast<std::uint32_t>(n));
            std::copy(random.begin(), random.end(), x.begin() + n * n);
            std::vector<Complex<T>> twiddles(n);
            for (std::size_t k = 1; k < n; ++k) twiddles[k] = quarter_sample_twiddle<T>(k, n);
            std::vector<T> expected(x.size());
            for (std::size_t b = 0; b <= n; ++b) {
                const T* block = x.data() + b * n;
                // For DST-III the block is read reversed, so at(i) is block[n - 1 - i].
                auto at = [&](std::size_t i) { return sine ? block[n - 1 - i] : block[i]; };
                std::vector<T> re(n);
                // Output bin 0 is the first read sample halved; no twiddle is applied to it.
                re[0] = at(0) / T(2);
                for (std::size_t k = 1; k < n; ++k) {
                    const Complex<T> w = twiddles[k];
                    const T other = sine ? block[k - 1] : block[n - k];
                    re[k] = (at(k) * w.re - other * w.im) * T(0.5);
                }
                T* y = expected.data() + b * n;
                // Even outputs take Z[m] in order, and odd outputs take Z[n-1-m] from the top,
                // negated for DST-III.
                for (std::size_t m = 0; 2 * m < n; ++m) y[2 * m] = re[m];
                for (std::size_t m = 0; 2 * m + 1 < n; ++m) y[2 * m + 1] = sine ? -re[n - 1 - m] : re[n - 1 - m];
            }
            auto actual = x;
            ASSERT_TRUE((*via_fft<T>(kind, n))->execute(actual));
            // The engine changes nothing, so any bit difference comes from the twiddle multiply or
            // the reordering.
            testing::expect_same_bits(actual, expected);
        }
    }
}

TYPED_TEST(Type3Composite, LengthOneHalvesEverySample) {
    using T = TypeParam;
    const Dct3Kernel1<T> one;
    EXPECT_EQ(one.length(), 1u);
    EXPECT_EQ(one.scratch_length(), 0u);
    const T inf = std::numeric_limits<T>::infinity();
    // The length-1 kernel halves each sample, and -inf stays -inf after halving.
    std::vector<T> data{T(2), T(-4), T(1), -inf};
    std::vector<T> no_scratch;
    ASSERT_TRUE(one.execute_with_scratch(data, no_scratch));
    EXPECT_EQ(data, (std::vector<T>{T(1), T(-2), T(0.5), -inf}));
    std::vector<T> nan{std::numeric_limits<T>::quiet_NaN()};
    ASSERT_TRUE(one.execute(nan));
    // NaN passes through as NaN.
    EXPECT_TRUE(std::isnan(nan[0]));
    std::vector<T> empty;
    // Empty data and an empty out-of-place call both succeed.
    EXPECT_TRUE(one.execute(empty));
    EXPECT_TRUE(one.execute_out_of_place(empty, empty));

    const std::vector<T> source{T(2), T(-4), T(1)};
    std::vector<T> output(3);
    ASSERT_TRUE(one.execute_out_of_place_with_scratch(source, output, no_scratch));
    EXPECT_EQ(output, (std::vector<T>{T(1), T(-2), T(0.5)}));
    std::vector<T> longer(4, T(9));
    // Three samples into four outputs is rejected as (3, 4), and the output keeps its initial 9s.
    EXPECT_EQ(one.execute_out_of_place(source, longer).error(), DctError::out_of_place_size_doesnt_match(3, 4));
    EXPECT_EQ(longer, std::vector<T>(4, T(9)));
}

}  // namespace
}  // namespace velta
