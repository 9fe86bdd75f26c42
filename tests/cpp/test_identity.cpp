/*
 * Checks Identity<T>, which reports length 1 and needs no scratch. It leaves buffers of any length
 * unchanged in place and copies input to output out of place. It never writes to scratch. It
 * refuses out-of-place buffers of unequal length without touching either one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "identity.hpp"

namespace {

using velta::DctError;
using velta::Identity;

template <class T>
class IdentityTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(IdentityTest, Precisions);

TYPED_TEST(IdentityTest, InPlaceLeavesEveryBufferUnchanged) {
    using T = TypeParam;
    const Identity<T> identity;
    EXPECT_EQ(identity.length(), 1u);
    EXPECT_EQ(identity.scratch_length(), 0u);
    // Buffers of lengths 1, 3 and 0 all succeed in place, even though length() reports 1.
    for (const std::vector<T>& original : {std::vector<T>{3.5}, std::vector<T>{1, 2, 3}, std::vector<T>{}}) {
        for (std::size_t scratch_length : {0u, 5u}) {
            auto data = original;
            // The scratch is filled with 9s to show that it is never written, whatever its size.
            std::vector<T> scratch(scratch_length, T(9));
            EXPECT_TRUE(identity.execute_with_scratch(data, scratch));
            EXPECT_EQ(data, original);
            EXPECT_EQ(scratch, std::vector<T>(scratch_length, T(9)));
            EXPECT_TRUE(identity.execute(data));
            EXPECT_EQ(data, original);
        }
    }
}

TYPED_TEST(IdentityTest, OutOfPlaceCopies) {
    using T = TypeParam;
    const Identity<T> identity;
    const std::vector<T> input{1, 2, 3};
    std::vector<T> output(3, T(-1));
    ASSERT_TRUE(identity.execute_out_of_place(input, output));
    EXPECT_EQ(output, input);
    std::vector<T> again(3, T(-1)), scratch(2, T(9));
    ASSERT_TRUE(identity.execute_out_of_place_with_scratch(input, again, scratch));
    EXPECT_EQ(again, input);
    EXPECT_EQ(scratch, std::vector<T>(2, T(9)));
    std::vector<T> none;
    // An empty input with an empty output has matching lengths and succeeds.
    EXPECT_TRUE(identity.execute_out_of_place(std::vector<T>{}, none));
}

// Unequal lengths are refused rather than copied past either buffer.
TYPED_TEST(IdentityTest, OutOfPlaceRefusesUnequalLengths) {
    using T = TypeParam;
    const Identity<T> identity;
    const std::vector<T> input{1, 2, 3};
    std::vector<T> shorter(2, T(-1)), longer(4, T(-1)), scratch;
    // The error carries the input length first and the output length second: 3, then 2.
    EXPECT_EQ(identity.execute_out_of_place(input, shorter).error(), DctError::out_of_place_size_doesnt_match(3, 2));
    EXPECT_EQ(identity.execute_out_of_place_with_scratch(input, longer, scratch).error(),
              DctError::out_of_place_size_doesnt_match(3, 4));
    // A refused copy leaves both outputs as they were filled.
    EXPECT_EQ(shorter, std::vector<T>(2, T(-1)));
    EXPECT_EQ(longer, std::vector<T>(4, T(-1)));
}

}  // namespace
