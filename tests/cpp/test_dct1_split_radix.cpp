// The DCT-I split radix over direct-sum inner executors (and over planned
// inner DCT-Is), against the long double reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite_checks.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type1/split_radix.hpp"

namespace velta {
namespace {

using testing::direct_sum;
using testing::sample_input;

template <class T>
Result<ExecutorHandle<T>> over_direct_sums(std::size_t n, std::size_t dct1_scratch = 0, std::size_t dct3_scratch = 0) {
    const std::size_t m = n / 2;
    return Dct1SplitRadix<T>::create(n, direct_sum<T>(TransformType::Dct1, m + 1, dct1_scratch),
                                     direct_sum<T>(TransformType::Dct3, m, dct3_scratch));
}

template <class T>
class Dct1SplitRadixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct1SplitRadixTest, Precisions);

// Over direct sums, and over the planned DCT-I of m + 1 (a kernel, the FFT
// form or again a split radix) with a direct DCT-III.
TYPED_TEST(Dct1SplitRadixTest, MatchesTheReference) {
    using T = TypeParam;
    for (bool planned_inner : {false, true}) {
        for (std::size_t n : {3, 5, 7, 11, 13, 15, 19, 21, 33, 65, 129}) {
            SCOPED_TRACE((planned_inner ? "planned DCT-I, N=" : "direct sums, N=") + std::to_string(n));
            const std::size_t m = n / 2;
            auto created = planned_inner ? Dct1SplitRadix<T>::create(n, *plan_dct1<T>(m + 1),
                                                                     direct_sum<T>(TransformType::Dct3, m, 3))
                                         : over_direct_sums<T>(n, 2, 5);
            ASSERT_TRUE(created);
            ASSERT_EQ((*created)->length(), n);
            testing::check_every_way_against_reference(**created, TransformType::Dct1);
        }
    }
}

// Scratch: the N samples of u and v, then the larger inner scratch, of which
// each inner executor is lent exactly its own.
TYPED_TEST(Dct1SplitRadixTest, ScratchAndItsChecks) {
    using T = TypeParam;
    auto dct1 = direct_sum<T>(TransformType::Dct1, 6, 4);
    auto dct3 = direct_sum<T>(TransformType::Dct3, 5, 9);
    const auto executor = *Dct1SplitRadix<T>::create(11, dct1, dct3);
    testing::check_scratch_rules(*executor, 11 + 9);
    std::vector<T> data = sample_input<T>(22);
    std::vector<T> scratch(11 + 9 + 10);
    ASSERT_TRUE(executor->execute_with_scratch(data, scratch));
    EXPECT_EQ(dct1->lent_scratch(), 4u);
    EXPECT_EQ(dct3->lent_scratch(), 9u);
}

TYPED_TEST(Dct1SplitRadixTest, InnerFailureEndsTheCallAtItsBlock) {
    using T = TypeParam;
    for (bool failing_dct3 : {false, true}) {
        SCOPED_TRACE(failing_dct3 ? "DCT-III fails" : "DCT-I fails");
        auto dct1 = direct_sum<T>(TransformType::Dct1, 7);
        auto dct3 = direct_sum<T>(TransformType::Dct3, 6);
        auto& failing = failing_dct3 ? dct3 : dct1;
        testing::check_failure_on_second_block(
            **Dct1SplitRadix<T>::create(13, dct1, dct3), [&] { failing->fail_from_call(failing->calls() + 1); },
            DctError::fft_error("injected inner failure"));
    }
}

TEST(Dct1SplitRadix, InnerLengthsAreAsserted) {
    auto text_of = [](std::size_t dct1_length, std::size_t dct3_length) {
        return testing::assertion_text([&] {
            (void)Dct1SplitRadix<double>::create(11, direct_sum<double>(TransformType::Dct1, dct1_length),
                                                 direct_sum<double>(TransformType::Dct3, dct3_length));
        });
    };
    EXPECT_EQ(text_of(5, 5), "Invalid DCT was received, half size + 1 DCT-I is not match to 5\n  left: 5\n right: 6");
    EXPECT_EQ(text_of(6, 6), "Invalid DCT was received, half size DCT-III is not match to 5\n  left: 6\n right: 5");
    EXPECT_EQ(text_of(6, 5), "no failure");
}

// The inner lengths m + 1 and m of an even N = 2m pass the assertions but
// make up a block of 2m + 1: such an N is refused.
TYPED_TEST(Dct1SplitRadixTest, EvenLengthIsRefused) {
    for (std::size_t n : {2, 10, 12}) {
        const auto created = over_direct_sums<TypeParam>(n);
        ASSERT_FALSE(created) << n;
        EXPECT_EQ(created.error(), DctError::invalid_size_multiplier(n, n + 1));
    }
}

}  // namespace
}  // namespace velta
