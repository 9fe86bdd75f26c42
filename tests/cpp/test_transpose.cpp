#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "error.hpp"
#include "transpose.hpp"

namespace {

using velta::Transposer;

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
        EXPECT_EQ(failure.what(), text);
    }
}

TEST(Transposer, ThreeByTwo) {
    const Transposer<double> transposer(3, 2);
    const auto source = numbered(6);
    std::vector<double> destination(6, -1);
    transposer.transpose(source, destination);
    EXPECT_EQ(destination, (std::vector<double>{0, 3, 1, 4, 2, 5}));
}

// destination[i*H + j] = source[j*W + i] over the first W*H elements only.
TEST(Transposer, ShapesAndLongerSequences) {
    const std::pair<std::uint32_t, std::uint32_t> shapes[] = {{1, 5}, {5, 1}, {4, 7}, {7, 4}, {0, 3}, {3, 0}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const std::size_t total = std::size_t{w} * h;
        const auto source = numbered(total + 2);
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

// Short sequences are an internal fault: the checks run in order, before any write.
TEST(Transposer, AssertionsBeforeAnyWrite) {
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
}

}  // namespace
