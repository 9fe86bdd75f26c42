// Test-only inner executors for the composites: direct O(N^2) sums of any kind
// in long double, rounded to the sample type, with a chosen scratch length, a
// record of the scratch each run was lent, and an optional injected failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "batch.hpp"
#include "executor.hpp"
#include "reference.hpp"

namespace velta {

// Failures print the error's diagnostic form rather than its bytes.
inline void PrintTo(const DctError& error, std::ostream* out) { *out << error.diagnostic(); }

}  // namespace velta

namespace velta::testing {

template <class T>
class DirectSum final : public BatchExecutor<DirectSum<T>, T> {
public:
    DirectSum(TransformType kind, std::size_t n, std::size_t scratch = 0) : kind_(kind), n_(n), scratch_(scratch) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return scratch_; }

    // Fail every run from the given call on (counting calls of the with-scratch operations).
    void fail_from_call(int call) { fail_from_ = call; }
    int calls() const { return calls_.load(); }
    // The largest scratch any run was lent; composites must lend exactly scratch_length().
    std::size_t lent_scratch() const { return lent_.load(); }

    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        if (auto status = record(scratch); !status) return status;
        return BatchExecutor<DirectSum<T>, T>::execute_with_scratch(data, scratch);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (auto status = record(scratch); !status) return status;
        return BatchExecutor<DirectSum<T>, T>::execute_out_of_place_with_scratch(input, output, scratch);
    }

    void transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        // The sums are complete before the first write, so input may be output.
        const auto sums = reference::unscaled(kind_, input);
        for (std::size_t k = 0; k < n_; ++k) output[k] = static_cast<T>(sums[k]);
        // Leave garbage behind, so a composite that reads its lent scratch back shows it.
        for (T& s : scratch) s = std::numeric_limits<T>::quiet_NaN();
    }

private:
    Status record(std::span<T> scratch) const {
        const int call = calls_.fetch_add(1);
        std::size_t seen = lent_.load();
        while (scratch.size() > seen && !lent_.compare_exchange_weak(seen, scratch.size())) {
        }
        if (fail_from_ >= 0 && call >= fail_from_) return fail(DctError::fft_error("injected inner failure"));
        return {};
    }

    TransformType kind_;
    std::size_t n_;
    std::size_t scratch_;
    int fail_from_ = -1;
    mutable std::atomic<int> calls_{0};
    mutable std::atomic<std::size_t> lent_{0};
};

template <class T>
std::shared_ptr<DirectSum<T>> direct_sum(TransformType kind, std::size_t n, std::size_t scratch = 0) {
    return std::make_shared<DirectSum<T>>(kind, n, scratch);
}

template <class T>
std::shared_ptr<DirectSum<T>> direct_dct2(std::size_t n, std::size_t scratch = 0) {
    return direct_sum<T>(TransformType::Dct2, n, scratch);
}

template <class T>
std::shared_ptr<DirectSum<T>> direct_dst2(std::size_t n, std::size_t scratch = 0) {
    return direct_sum<T>(TransformType::Dst2, n, scratch);
}

// Whether the executor behind `handle` is an Executor (planner structure tests).
template <class Executor, class T>
bool is_a(const ExecutorHandle<T>& handle) {
    return dynamic_cast<const Executor*>(handle.get()) != nullptr;
}

// Inputs in [-1, 1) from a fixed linear congruential sequence.
template <class T>
std::vector<T> sample_input(std::size_t n, std::uint32_t seed = 1) {
    std::vector<T> x(n);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (T& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<T>(static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

template <class T>
constexpr double tolerance() {
    return std::is_same_v<T, float> ? 2e-6 : 1e-14;
}

// A composite of `kind` run every way on three blocks: out of place (the
// source never written, the caller's scratch untouched beyond scratch_length),
// in place and with an allocated scratch give the same bits, three blocks in
// one call give three single calls, and every block matches the reference sums.
template <class T>
void check_every_way_against_reference(const DctExecutor<T>& executor, TransformType kind) {
    const std::size_t n = executor.length();
    const std::size_t blocks = 3;
    const auto input = sample_input<T>(blocks * n, static_cast<std::uint32_t>(n));
    std::vector<T> scratch(executor.scratch_length() + 7, T(0.25));

    std::vector<T> out_of_place(input.size());
    const std::vector<T> source = input;
    ASSERT_TRUE(executor.execute_out_of_place_with_scratch(source, out_of_place, scratch));
    EXPECT_EQ(source, input);
    for (std::size_t i = executor.scratch_length(); i < scratch.size(); ++i) ASSERT_EQ(scratch[i], T(0.25));

    std::vector<T> in_place = input;
    ASSERT_TRUE(executor.execute(in_place));
    EXPECT_EQ(in_place, out_of_place);
    std::vector<T> allocated(input.size());
    ASSERT_TRUE(executor.execute_out_of_place(source, allocated));
    EXPECT_EQ(allocated, out_of_place);

    for (std::size_t b = 0; b < blocks; ++b) {
        const std::span<const T> block(input.data() + b * n, n);
        std::vector<T> single(block.begin(), block.end());
        ASSERT_TRUE(executor.execute_with_scratch(single, scratch));
        EXPECT_TRUE(std::equal(single.begin(), single.end(), out_of_place.begin() + b * n));
        EXPECT_LT(reference::relative_rms_error<T>(single, reference::unscaled(kind, block)), tolerance<T>());
    }
}

// A composite of one kind and length for the tables of the composite tests.
template <class T>
struct Composite {
    std::string name;
    TransformType kind;
    std::size_t n;
    // Builds the executor over direct inner executors whose scratch lengths are
    // `inner_scratch` (and one more for a second inner executor).
    std::function<Result<ExecutorHandle<T>>(std::size_t inner_scratch)> build;
};

// Every composite of the table, over inner executors needing no scratch and
// needing 5 (lent exactly), run every way against the reference.
template <class T>
void check_composites_every_way(const std::vector<Composite<T>>& cases) {
    for (std::size_t inner_scratch : {0, 5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " N=" + std::to_string(c.n) + " inner scratch " + std::to_string(inner_scratch));
            auto planned = c.build(inner_scratch);
            ASSERT_TRUE(planned);
            ASSERT_EQ((*planned)->length(), c.n);
            check_every_way_against_reference(**planned, c.kind);
        }
    }
}

}  // namespace velta::testing
