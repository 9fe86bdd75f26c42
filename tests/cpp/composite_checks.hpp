// Checks every composite or FFT-based executor passes, whatever its kind: the
// results against the long double reference in place, out of place and in
// batches; the scratch rules; and what an inner failure leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "executor.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"

namespace velta::testing {

// Three blocks out of place with a scratch longer than needed (untouched
// beyond scratch_length), in place allocating, and one block at a time with
// the caller's scratch agree bit for bit; the source is never written; each
// block is within `tolerance` of `expected(block)`.
template <class T, class Expected>
void check_against_reference(const DctExecutor<T>& executor, Expected expected, double tolerance,
                             std::uint32_t seed) {
    const std::size_t n = executor.length();
    const std::size_t blocks = 3;
    const auto input = sample_input<T>(blocks * n, seed);
    std::vector<T> scratch(executor.scratch_length() + 7, T(0.25));

    std::vector<T> out_of_place(input.size());
    const std::vector<T> source = input;
    ASSERT_TRUE(executor.execute_out_of_place_with_scratch(source, out_of_place, scratch));
    EXPECT_EQ(source, input);
    for (std::size_t i = executor.scratch_length(); i < scratch.size(); ++i) ASSERT_EQ(scratch[i], T(0.25));

    std::vector<T> in_place = input;
    ASSERT_TRUE(executor.execute(in_place));
    EXPECT_EQ(in_place, out_of_place);

    for (std::size_t b = 0; b < blocks; ++b) {
        const std::span<const T> block(input.data() + b * n, n);
        std::vector<T> single(block.begin(), block.end());
        ASSERT_TRUE(executor.execute_with_scratch(single, scratch));
        EXPECT_TRUE(std::equal(single.begin(), single.end(), out_of_place.begin() + b * n));
        EXPECT_LT(reference::relative_rms_error<T>(single, expected(block)), tolerance);
    }
}

// A composite of one kind and length, built over direct inner executors.
template <class T>
struct Composite {
    std::string name;
    TransformType kind;
    std::size_t n;
    // Builds the executor over direct inner executors whose scratch lengths are
    // `inner_scratch` (and one more for a second inner executor).
    std::function<Result<ExecutorHandle<T>>(std::size_t inner_scratch)> build;
};

// Every composite, over inner executors needing no scratch and needing 5,
// against `expected(kind, block)` as check_against_reference says.
template <class T, class Expected>
void check_composites(const std::vector<Composite<T>>& cases, Expected expected, double tolerance) {
    for (std::size_t inner_scratch : {0, 5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " N=" + std::to_string(c.n) + " inner scratch " + std::to_string(inner_scratch));
            auto planned = c.build(inner_scratch);
            ASSERT_TRUE(planned);
            ASSERT_EQ((*planned)->length(), c.n);
            check_against_reference<T>(
                **planned, [&](std::span<const T> block) { return expected(c.kind, block); }, tolerance,
                static_cast<std::uint32_t>(c.n));
        }
    }
}

// The text of the assertion failure `build` raises (a broken internal precondition).
inline std::string assertion_text(const std::function<void()>& build) {
    try {
        build();
    } catch (const AssertionFailure& failure) {
        return failure.what();
    }
    return "no failure";
}

// scratch_length() is `scratch`; a scratch one short fails even for an empty
// buffer, but the size checks come first.
template <class T>
void check_scratch_rules(const DctExecutor<T>& executor, std::size_t scratch) {
    const std::size_t n = executor.length();
    EXPECT_EQ(executor.scratch_length(), scratch);
    std::vector<T> empty;
    std::vector<T> short_scratch(scratch - 1);
    EXPECT_EQ(executor.execute_with_scratch(empty, short_scratch).error(),
              DctError::invalid_scratch_size(scratch, scratch - 1));
    std::vector<T> data(3 * n + 1);
    EXPECT_EQ(executor.execute_with_scratch(data, short_scratch).error(),
              DctError::invalid_size_multiplier(3 * n + 1, n));
    std::vector<T> output(3 * n);
    EXPECT_EQ(executor.execute_out_of_place_with_scratch(std::span<const T>(data).first(3 * n), output, short_scratch)
                  .error(),
              DctError::invalid_scratch_size(scratch, scratch - 1));
    std::vector<T> enough(scratch);
    EXPECT_TRUE(executor.execute_with_scratch(empty, enough));
}

// With `fail` arranging for the second of three blocks to fail with `error`:
// the first block holds its result and the third its input, in place; out of
// place the source is untouched and the outputs from the failing block on are
// not written. The failing block itself keeps its input where `keeps_failing_block`.
template <class T, class Fail>
void check_failure_on_second_block(const DctExecutor<T>& executor, Fail fail, const DctError& error,
                                   bool keeps_failing_block = true) {
    const std::size_t n = executor.length();
    const auto input = sample_input<T>(3 * n);
    std::vector<T> expected_first(input.begin(), input.begin() + n);
    ASSERT_TRUE(executor.execute(expected_first));

    std::vector<T> data = input;
    fail();
    EXPECT_EQ(executor.execute(data).error(), error);
    EXPECT_TRUE(std::equal(expected_first.begin(), expected_first.end(), data.begin()));
    const std::size_t kept_from = keeps_failing_block ? n : 2 * n;
    EXPECT_TRUE(std::equal(input.begin() + kept_from, input.end(), data.begin() + kept_from));

    const std::vector<T> source = input;
    std::vector<T> output(3 * n, T(-7));
    fail();
    EXPECT_EQ(executor.execute_out_of_place(source, output).error(), error);
    EXPECT_EQ(source, input);
    EXPECT_TRUE(std::equal(expected_first.begin(), expected_first.end(), output.begin()));
    const std::size_t unwritten_from = keeps_failing_block ? n : 2 * n;
    for (std::size_t i = unwritten_from; i < 3 * n; ++i) ASSERT_EQ(output[i], T(-7)) << i;
}

}  // namespace velta::testing
