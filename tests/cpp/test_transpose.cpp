/*
 * Unit tests of Transposer, which turns a source of H rows of W values into a destination of W
 * rows of H, with destination[i*H + j] = source[j*W + i]. transpose writes every destination row,
 * and transpose_rows writes a band of them. The tests check each element's place across many
 * shapes in float and double. They also check that sequences longer than W*H are accepted and left
 * untouched past that point. Failed checks must throw AssertionFailure with exact text before any
 * write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "error.hpp"
#include "transpose.hpp"

namespace {

using velta::Transposer;

// Each value equals its index, so a misplaced element shows where it came from.
std::vector<double> numbered(std::size_t length) {
    std::vector<double> v(length);
    for (std::size_t i = 0; i < length; ++i) v[i] = static_cast<double>(i);
    return v;
}

void expect_assertion(const std::function<void()>& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no assertion failure, expected: " << text;
    } catch (const velta::AssertionFailure& failure) {
        // what() is compared as a std::string, so the whole message must match.
        EXPECT_EQ(failure.what(), text);
    }
}

TEST(Transposer, ThreeByTwo) {
    // W = 3, H = 2: destination row i is source column i, giving rows {0, 3}, {1, 4}, {2, 5}.
    const Transposer<double> transposer(3, 2);
    const auto source = numbered(6);
    std::vector<double> destination(6, -1);
    transposer.transpose(source, destination);
    EXPECT_EQ(destination, (std::vector<double>{0, 3, 1, 4, 2, 5}));
}

// destination[i*H + j] = source[j*W + i] over the first W*H elements only.
TEST(Transposer, ShapesAndLongerSequences) {
    // A side of 0 makes W*H = 0, so nothing may be written.
    const std::pair<std::uint32_t, std::uint32_t> shapes[] = {{1, 5}, {5, 1}, {4, 7}, {7, 4}, {0, 3}, {3, 0}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const std::size_t total = std::size_t{w} * h;
        const auto source = numbered(total + 2);
        // The three extra destination elements must stay -1.
        std::vector<double> destination(total + 3, -1);
        Transposer<double>(w, h).transpose(source, destination);
        for (std::size_t i = 0; i < w; ++i)
            for (std::size_t j = 0; j < h; ++j) EXPECT_EQ(destination[i * h + j], source[j * w + i]);
        for (std::size_t i = total; i < total + 3; ++i) EXPECT_EQ(destination[i], -1) << "beyond W*H untouched";
    }
    // Single precision, values copied unchanged.
    const std::vector<float> source{0.1f, -2.5f, 3e30f, 7.0f};
    std::vector<float> destination(4);
    Transposer<float>(2, 2).transpose(source, destination);
    EXPECT_EQ(destination, (std::vector<float>{0.1f, 3e30f, -2.5f, 7.0f}));
}

template <class T>
class TransposerTiles : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TransposerTiles, Precisions);

// Shapes on both sides of the vector blocks (2 doubles, 4 floats) and of the
// tiles (one 64-byte line: 8 doubles, 16 floats), whole and with remainders,
// and bands of destination rows that start and end anywhere: every element
// at its place, nothing written outside.
TYPED_TEST(TransposerTiles, EveryElementAtItsPlace) {
    using T = TypeParam;
    // Odd sizes such as 17 x 33 leave remainders after whole vector blocks and tiles, while 64 x
    // 31 spans several full tiles.
    const std::pair<std::uint32_t, std::uint32_t> shapes[] = {{16, 16}, {17, 33}, {33, 17}, {8, 40}, {40, 8},
                                                              {35, 9},  {9, 35},  {2, 21},  {21, 3}, {64, 31}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const std::size_t total = std::size_t{w} * h;
        std::vector<T> source(total + 1);
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<T>(i);
        const Transposer<T> transposer(w, h);
        const std::pair<std::uint32_t, std::uint32_t> bands[] = {
            {0, w}, {1, w - 1}, {w / 3, w / 2}, {w - 1, 1}, {w / 3, 0}};
        for (auto [first, count] : bands) {
            SCOPED_TRACE(testing::Message() << "rows " << first << " + " << count);
            std::vector<T> destination(total + 2, T(-1));
            if (first == 0 && count == w)
                transposer.transpose(source, destination);
            else
                transposer.transpose_rows(source, destination, first, count);
            for (std::size_t i = 0; i < w; ++i) {
                // Rows outside the band must keep the -1 fill.
                const bool inside = i >= first && i < first + count;
                for (std::size_t j = 0; j < h; ++j)
                    ASSERT_EQ(destination[i * h + j], inside ? source[j * w + i] : T(-1)) << i << ", " << j;
            }
            // The extra source value at index total must not be carried past W*H.
            EXPECT_EQ(destination[total], T(-1));
            EXPECT_EQ(destination[total + 1], T(-1));
        }
    }
}

// Short sequences are an internal fault: the checks run in order, before any write.
TEST(Transposer, AssertionsBeforeAnyWrite) {
    // 3 by 2 needs 6 elements on each side.
    std::vector<double> destination(6, -1);
    const auto short_source = numbered(5);
    expect_assertion([&] { Transposer<double>(3, 2).transpose(short_source, destination); },
                     "transpose source has 5 elements, but 6 are required");
    const auto source = numbered(6);
    std::vector<double> short_destination(4, -1);
    expect_assertion([&] { Transposer<double>(3, 2).transpose(source, short_destination); },
                     "transpose destination has 4 elements, but 6 are required");
    EXPECT_EQ(short_destination, std::vector<double>(4, -1));
    // The 32-bit product is checked first, even with empty sequences.
    expect_assertion([&] { Transposer<double>(65536, 65536).transpose({}, {}); },
                     "validated transpose dimensions must not overflow");
    EXPECT_EQ(destination, std::vector<double>(6, -1));
    // A band must lie within the width.
    for (auto [first, count] : {std::pair{4u, 0u}, std::pair{2u, 2u}, std::pair{1u, 0xffffffffu}})
        expect_assertion([&] { Transposer<double>(3, 2).transpose_rows(source, destination, first, count); },
                         "transposed rows must lie within the width");
    // No refused call wrote into destination.
    EXPECT_EQ(destination, std::vector<double>(6, -1));
}

}  // namespace
