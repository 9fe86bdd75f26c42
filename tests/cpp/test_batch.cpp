// The batch contract every executor inherits, on a probe executor of length 4
// with a scratch length of 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "memory.hpp"
#include "test_executors.hpp"
#include "util.hpp"

namespace {

using velta::DctError;
using velta::testing::ProbeExecutor;
using Probe = ProbeExecutor<double>;

constexpr std::size_t n = 4;
constexpr std::size_t s = 3;

std::vector<double> numbered(std::size_t length, double start = 0) {
    std::vector<double> v(length);
    for (std::size_t i = 0; i < length; ++i) v[i] = start + static_cast<double>(i);
    return v;
}

struct InPlaceCase {
    std::size_t data;
    std::size_t scratch;
    std::optional<DctError> error;
};

TEST(Batch, InPlaceChecksInOrder) {
    const InPlaceCase cases[] = {
        {0, s, std::nullopt},                               // empty batch
        {0, s - 1, DctError::invalid_scratch_size(s, s - 1)},  // scratch tested with no data
        {3 * n, s + 5, std::nullopt},                       // longer scratch accepted
        {2 * n + 1, s, DctError::invalid_size_multiplier(2 * n + 1, n)},
        {2 * n + 1, 0, DctError::invalid_size_multiplier(2 * n + 1, n)},  // size before scratch
        {n - 1, s, DctError::invalid_size_multiplier(n - 1, n)},
        {2 * n, s - 1, DctError::invalid_scratch_size(s, s - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "data " << c.data << " scratch " << c.scratch);
        const Probe probe(n, s);
        auto data = numbered(c.data);
        std::vector<double> scratch(c.scratch, 0);
        const auto status = probe.execute_with_scratch(data, scratch);
        if (c.error) {
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error(), *c.error);
            EXPECT_EQ(data, numbered(c.data)) << "a failed check writes nothing";
            EXPECT_TRUE(probe.visits.empty());
        } else {
            ASSERT_TRUE(status) << status.error().diagnostic();
            EXPECT_EQ(data, numbered(c.data, 1));
            EXPECT_EQ(probe.visits.size(), c.data / n);
        }
    }
}

struct OutOfPlaceCase {
    std::size_t input;
    std::size_t output;
    std::size_t scratch;
    std::optional<DctError> error;
};

TEST(Batch, OutOfPlaceChecksInOrder) {
    const OutOfPlaceCase cases[] = {
        {0, 0, s, std::nullopt},
        {0, 0, s - 1, DctError::invalid_scratch_size(s, s - 1)},
        {2 * n, 2 * n, s + 1, std::nullopt},
        {2 * n + 1, n, s, DctError::invalid_size_multiplier(2 * n + 1, n)},  // input tested first
        {2 * n, n + 1, s, DctError::invalid_size_multiplier(n + 1, n)},
        {2 * n, n, s, DctError::out_of_place_size_doesnt_match(2 * n, n)},
        {2 * n, n, 0, DctError::out_of_place_size_doesnt_match(2 * n, n)},  // sizes before scratch
        {0, n, s, DctError::out_of_place_size_doesnt_match(0, n)},
        {n, n, s - 1, DctError::invalid_scratch_size(s, s - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " output " << c.output << " scratch " << c.scratch);
        const Probe probe(n, s, 10);
        const auto input = numbered(c.input);
        std::vector<double> output(c.output, -1);
        std::vector<double> scratch(c.scratch, 0);
        const auto status = probe.execute_out_of_place_with_scratch(input, output, scratch);
        EXPECT_EQ(input, numbered(c.input)) << "the input is never written";
        if (c.error) {
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error(), *c.error);
            EXPECT_EQ(output, std::vector<double>(c.output, -1));
            EXPECT_TRUE(probe.visits.empty());
        } else {
            ASSERT_TRUE(status) << status.error().diagnostic();
            EXPECT_EQ(output, numbered(c.input, 10));
        }
    }
}

// For N = 0 only the empty buffer is a multiple.
TEST(Batch, ZeroLengthExecutor) {
    const Probe probe(0, 0);
    std::vector<double> empty, one{1.0};
    EXPECT_TRUE(probe.execute(empty));
    EXPECT_EQ(probe.execute(one).error(), DctError::invalid_size_multiplier(1, 0));
    EXPECT_TRUE(probe.execute_out_of_place(empty, empty));
    EXPECT_EQ(probe.execute_out_of_place(empty, one).error(), DctError::invalid_size_multiplier(1, 0));
}

// The allocating operations get their scratch before any check: a scratch that
// cannot be had is OutOfMemory even for a buffer that would fail its checks.
TEST(Batch, OutOfMemoryComesFirst) {
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    // Byte size not representable; element count beyond what a vector can hold.
    for (std::size_t count : {max, max / 2, max / sizeof(double)}) {
        SCOPED_TRACE(count);
        const Probe probe(n, count);
        std::vector<double> data = numbered(2 * n + 1);
        std::vector<double> output(n, -1);
        EXPECT_EQ(probe.execute(data).error(), DctError::out_of_memory(count));
        EXPECT_EQ(probe.execute_out_of_place(data, output).error(), DctError::out_of_memory(count));
        EXPECT_EQ(data, numbered(2 * n + 1));
        EXPECT_EQ(output, std::vector<double>(n, -1));
    }
}

// One scratch of scratch_length(), on a line of its own, serves every block of the call.
TEST(Batch, AllocatingOperationsLendOneAlignedScratch) {
    for (bool in_place : {true, false}) {
        const Probe probe(n, s);
        auto data = numbered(3 * n);
        std::vector<double> output(3 * n);
        const auto status = in_place ? probe.execute(data) : probe.execute_out_of_place(data, output);
        ASSERT_TRUE(status);
        EXPECT_EQ(in_place ? data : output, numbered(3 * n, 1));
        ASSERT_EQ(probe.visits.size(), 3u);
        for (const auto& visit : probe.visits) {
            EXPECT_EQ(visit.scratch, probe.visits[0].scratch);
            EXPECT_EQ(visit.scratch_size, s);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(visit.scratch) % velta::block_alignment, 0u);
        }
    }
    // No scratch at all for a scratch length of 0.
    const Probe bare(n, 0);
    auto data = numbered(n);
    ASSERT_TRUE(bare.execute(data));
    EXPECT_EQ(bare.visits.at(0).scratch_size, 0u);
}

// A failing block ends the call with its error unchanged: earlier blocks keep
// their results, later ones are untouched.
TEST(Batch, FailureInsideABlockStopsTheCall) {
    {
        const Probe probe(n, s, 1, 1);
        auto data = numbered(3 * n);
        std::vector<double> scratch(s);
        EXPECT_EQ(probe.execute_with_scratch(data, scratch).error(), DctError::fft_error("probe"));
        EXPECT_EQ(probe.visits.size(), 2u);
        const auto expected = numbered(3 * n);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(data[i], expected[i] + 1);
        for (std::size_t i = 2 * n; i < 3 * n; ++i) EXPECT_EQ(data[i], expected[i]);
    }
    {
        const Probe probe(n, s, 1, 1);
        const auto input = numbered(3 * n);
        std::vector<double> output(3 * n, -1);
        std::vector<double> scratch(s);
        EXPECT_EQ(probe.execute_out_of_place_with_scratch(input, output, scratch).error(),
                  DctError::fft_error("probe"));
        EXPECT_EQ(input, numbered(3 * n));
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(output[i], input[i] + 1);
        for (std::size_t i = 2 * n; i < 3 * n; ++i) EXPECT_EQ(output[i], -1);
    }
}

// A scratch of 2c samples lends c interleaved complex values; a shorter one is
// an internal fault.
TEST(Scratch, ComplexView) {
    std::vector<double> scratch{1, 2, 3, 4, 5};
    const auto view = velta::as_complex_scratch<double>(scratch, 2);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view[1].re, 3);
    EXPECT_EQ(view[1].im, 4);
    view[0].im = -7;
    EXPECT_EQ(scratch[1], -7);
    EXPECT_TRUE(velta::as_complex_scratch<double>(std::span<double>{}, 0).empty());
    try {
        velta::as_complex_scratch<double>(scratch, 3);
        ADD_FAILURE() << "no assertion failure";
    } catch (const velta::AssertionFailure& failure) {
        EXPECT_STREQ(failure.what(), "assertion failed: source.len() >= new_complex_scratch_size * 2");
    }
}

}  // namespace
