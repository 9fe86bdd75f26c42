// Small executors for tests: one that computes the long double reference sum of
// any kind (so the frame can be tested before the real planners exist), and a
// probe that records how the batch machinery calls it; the reference behind
// the scaling wrapper.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "batch.hpp"
#include "reference.hpp"
#include "scaling.hpp"

namespace velta::testing {

// Every block becomes the unscaled reference sum of `kind`, rounded once to T.
template <class T>
class ReferenceExecutor final : public BatchExecutor<ReferenceExecutor<T>, T> {
public:
    ReferenceExecutor(TransformType kind, std::size_t n) : kind_(kind), n_(n) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return 0; }

    void transform_block(std::span<const T> input, std::span<T> output, std::span<T>) const {
        // The sums are complete before the first write, so input may be output.
        const auto sums = reference::unscaled(kind_, input);
        for (std::size_t k = 0; k < output.size(); ++k) output[k] = static_cast<T>(sums[k]);
    }

private:
    TransformType kind_;
    std::size_t n_;
};

template <class T>
ExecutorHandle<T> reference_executor(TransformType kind, std::size_t n) {
    return std::make_shared<const ReferenceExecutor<T>>(kind, n);
}

// The reference executor behind the scaling wrapper.
template <class T>
ExecutorHandle<T> scaled_reference_executor(TransformType kind, std::size_t n, Scaling scaling) {
    auto result = wrap_scaling<T>(reference_executor<T>(kind, n), kind, scaling);
    EXPECT_TRUE(result) << result.error().diagnostic();
    return *result;
}

// Adds `offset` to every element of each block (0 leaves data unchanged), and
// fails with FftError("probe") at block `fail_at` (counted over the
// executor's life) before writing anything. Records the scratch of each block.
template <class T>
class ProbeExecutor final : public BatchExecutor<ProbeExecutor<T>, T> {
public:
    static constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

    explicit ProbeExecutor(std::size_t n, std::size_t scratch = 0, T offset = 1, std::size_t fail_at = never)
        : n_(n), scratch_(scratch), offset_(offset), fail_at_(fail_at) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return scratch_; }

    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        if (!enter(scratch)) return fail(DctError::fft_error("probe"));
        for (std::size_t i = 0; i < input.size(); ++i) output[i] = input[i] + offset_;
        return {};
    }

    struct Visit {
        const T* scratch;
        std::size_t scratch_size;
    };
    // One entry per block started (including a failing one).
    mutable std::vector<Visit> visits;

private:
    bool enter(std::span<T> scratch) const {
        visits.push_back({scratch.data(), scratch.size()});
        return visits.size() - 1 != fail_at_;
    }

    std::size_t n_;
    std::size_t scratch_;
    T offset_;
    std::size_t fail_at_;
};

// The 16 kinds in their declared order, with readable names for test output.
inline constexpr TransformType all_kinds[] = {
    TransformType::Dct1, TransformType::Dst1, TransformType::Dct2, TransformType::Dct3,
    TransformType::Dct4, TransformType::Dst2, TransformType::Dst3, TransformType::Dst4,
    TransformType::Dct5, TransformType::Dst5, TransformType::Dct6, TransformType::Dst6,
    TransformType::Dct7, TransformType::Dst7, TransformType::Dct8, TransformType::Dst8,
};

inline std::string kind_name(TransformType kind) {
    static const char* const names[] = {"Dct1", "Dst1", "Dct2", "Dct3", "Dct4", "Dst2", "Dst3", "Dst4",
                                        "Dct5", "Dst5", "Dct6", "Dst6", "Dct7", "Dst7", "Dct8", "Dst8"};
    return names[static_cast<int>(kind)];
}

// The smallest length each kind is defined for.
inline std::size_t min_length(TransformType kind) { return kind == TransformType::Dct1 ? 2 : 1; }

// A fixed, irregular test signal (no symmetry that could hide an index error).
template <class T>
std::vector<T> signal(std::size_t length, std::size_t seed = 0) {
    std::vector<T> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t j = i + 7 * seed;
        out[i] = static_cast<T>(static_cast<double>((j * 37 + 11) % 23) / 8.0 - 1.25 + 0.03125 * static_cast<double>(j % 5));
    }
    return out;
}

// Machine epsilon scaled for comparisons of a few rounded operations.
template <class T>
constexpr double tolerance() {
    return 16 * static_cast<double>(std::numeric_limits<T>::epsilon());
}

}  // namespace velta::testing
