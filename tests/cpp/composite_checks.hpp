// Checks every composite or FFT-based executor passes, whatever its kind, beside
// check_every_way_against_reference: the scratch rules, what a failure on the
// second block leaves behind, and the texts of broken internal preconditions.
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
