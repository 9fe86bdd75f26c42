// DCT-II over a real-to-complex FFT and DST-II over a complex FFT.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reference.hpp"
#include "test_type2_support.hpp"
#include "trigonometry.hpp"
#include "type2/dct_fft.hpp"
#include "type2/dst_fft.hpp"

namespace velta {
namespace {

using testing::sample_input;
using testing::tolerance;

// Empty fixture; the typed suite runs each test below once with float samples and once with double
// samples.
template <class T>
class Type2Fft : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type2Fft, Precisions);

template <class T>
Result<ExecutorHandle<T>> create(bool sine, std::size_t n) {
    // Both factories return the same Result<ExecutorHandle<T>>, so one conditional picks DST-II
    // when sine is true and DCT-II otherwise.
    return sine ? Dst2ViaFft<T>::create(n) : Dct2ViaFft<T>::create(n);
}

TYPED_TEST(Type2Fft, MatchTheReferenceInPlaceOutOfPlaceAndInBatches) {
    using T = TypeParam;
    for (bool sine : {false, true}) {
        // Powers of two, primes and composites such as 30 and 100 give the planned FFTs different
        // lengths, and 1 and 2 are the degenerate ends.
        for (std::size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 30, 41, 64, 97, 100, 128, 255, 509, 1021}) {
            SCOPED_TRACE((sine ? "DST-II N=" : "DCT-II N=") + std::to_string(n));
            auto executor = create<T>(sine, n);
            ASSERT_TRUE(executor);
            // Three blocks of n samples, seeded by n so every length gets its own data; for
            // example, n = 5 gives 15 samples.
            const auto input = sample_input<T>(3 * n, static_cast<std::uint32_t>(n));
            const std::vector<T> source = input;
            std::vector<T> out_of_place(3 * n);
            ASSERT_TRUE((*executor)->execute_out_of_place(source, out_of_place));
            // An out-of-place run must leave its source exactly as it was.
            EXPECT_EQ(source, input);
            std::vector<T> in_place = input;
            std::vector<T> scratch((*executor)->scratch_length());
            ASSERT_TRUE((*executor)->execute_with_scratch(in_place, scratch));
            // In place with caller scratch must give the same bits as out of place, not merely
            // close values.
            EXPECT_EQ(in_place, out_of_place);
            for (std::size_t b = 0; b < 3; ++b) {
                const std::span<const T> block(input.data() + b * n, n);
                std::vector<T> single(block.begin(), block.end());
                ASSERT_TRUE((*executor)->execute(single));
                // One block run alone must reproduce its slice of the batched result bit for bit;
                // block b starts at offset b * n.
                EXPECT_TRUE(std::equal(single.begin(), single.end(), out_of_place.begin() + b * n));
                const auto expected = sine ? reference::dst2(block) : reference::dct2(block);
                // Accuracy is the relative RMS error against the long double reference, below 2e-6
                // for float and 1e-14 for double.
                EXPECT_LT(reference::relative_rms_error<T>(single, expected), tolerance<T>());
            }
        }
    }
}

TYPED_TEST(Type2Fft, ClosedFormsOfLengthsOneAndTwo) {
    using T = TypeParam;
    // cospi(0.25) is cos(pi/4), the factor that the length-2 results are checked against.
    const T quarter_turn = cospi(T(0.25));
    for (bool sine : {false, true}) {
        // At length 1 both transforms must leave the single sample unchanged, so -2.5 stays -2.5.
        std::vector<T> one{T(-2.5)};
        ASSERT_TRUE((*create<T>(sine, 1))->execute(one));
        EXPECT_EQ(one[0], T(-2.5));
    }
    // DCT-II of (3, 1): output 0 is 3 + 1 = 4, and output 1 is 3 cos(pi/4) + cos(3pi/4) = 2
    // cos(pi/4).
    std::vector<T> dct{T(3), T(1)};
    ASSERT_TRUE((*Dct2ViaFft<T>::create(2))->execute(dct));
    EXPECT_EQ(dct[0], T(4));
    EXPECT_NEAR(dct[1], quarter_turn * T(2), 1e-6);
    // DST-II of (3, 1): output 0 is 3 sin(pi/4) + sin(3pi/4) = 4 cos(pi/4), and output 1 is 3
    // sin(pi/2) + sin(3pi/2) = 2.
    std::vector<T> dst{T(3), T(1)};
    ASSERT_TRUE((*Dst2ViaFft<T>::create(2))->execute(dst));
    EXPECT_NEAR(dst[0], quarter_turn * T(4), 1e-6);
    EXPECT_EQ(dst[1], T(2));
}

TYPED_TEST(Type2Fft, ScratchLengthsFromThePlans) {
    using T = TypeParam;
    for (std::size_t n : {1, 5, 8, 41, 100}) {
        const std::size_t real_scratch = (*make_r2c_fft<T>(n))->complex_scratch_length();
        const std::size_t complex_scratch = (*make_complex_fft<T>(n, false))->scratch_length();
        const auto dct = *Dct2ViaFft<T>::create(n);
        const auto dst = *Dst2ViaFft<T>::create(n);
        // DCT-II scratch is n, plus twice the real-to-complex plan's complex scratch, plus twice
        // the n/2 + 1 output bins; for n = 8 that is 8 + 2r + 10.
        EXPECT_EQ(dct->scratch_length(), n + 2 * real_scratch + 2 * (n / 2 + 1)) << n;
        // DST-II scratch is twice the sum of n and the complex plan's scratch.
        EXPECT_EQ(dst->scratch_length(), 2 * (n + complex_scratch)) << n;
        for (const auto& executor : {dct, dst}) {
            const std::size_t required = executor->scratch_length();
            std::vector<T> data(n);
            // One element short of the requirement must fail, and the error must carry both the
            // required and the given length.
            std::vector<T> short_scratch(required - 1);
            EXPECT_EQ(executor->execute_with_scratch(data, short_scratch).error(),
                      DctError::invalid_scratch_size(required, required - 1));
            // The scratch check runs even when the data is empty, so empty data still reports the
            // short scratch.
            std::vector<T> empty;
            EXPECT_EQ(executor->execute_with_scratch(empty, short_scratch).error(),
                      DctError::invalid_scratch_size(required, required - 1));
        }
    }
}

}  // namespace
}  // namespace velta
