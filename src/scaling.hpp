// Turns an unscaled executor into a scaled (every output times sqrt(2/N)) or
// orthonormal one by a post-pass over each block.
#pragma once

#include <cstdint>
#include <optional>

#include "executor.hpp"
#include "strided_blocks.hpp"

namespace velta {

enum class Scaling : std::uint8_t { None = 0, Scale = 1, Ortho = 2 };

// The term added to every output before the factor, from the block's saved inputs.
template <class T>
struct EdgeTerm {
    enum class Form : std::uint8_t { None, Constant, Alternating, BothEnds };
    Form form = Form::None;
    std::size_t index = 0;  // the saved input of Constant and Alternating
    T g = 0;
};

template <class T>
struct ScalingPlan {
    std::optional<T> first_weight;
    std::optional<T> last_weight;
    EdgeTerm<T> edge;
    T factor = 1;
};

// The inputs a block's post-pass needs, saved before the inner executor overwrites them.
template <class T>
struct SavedEdges {
    T first = 0;   // the edge input, or x0 for both ends
    T second = 0;  // x(N-1) for both ends
};

template <class T>
class ScaledExecutor final : public DctExecutor<T> {
public:
    ScaledExecutor(ExecutorHandle<T> inner, ScalingPlan<T> plan)
        : inner_(std::move(inner)), inner_cannot_fail_(strided_blocks(*inner_) != nullptr), plan_(plan) {}

    Status execute(std::span<T> data) const override;
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override;
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;
    std::size_t length() const override { return inner_->length(); }
    std::size_t scratch_length() const override { return inner_->scratch_length(); }

    const ScalingPlan<T>& plan() const { return plan_; }

private:
    // The blocks of `input` into `output` (the same samples in place), each
    // run of the inner executor by run_inner(sources, destinations) between
    // the saving of its blocks' edges and their scaling.
    template <class RunInner>
    Status run_groups(std::span<const T> input, std::span<T> output, RunInner&& run_inner) const;

    ExecutorHandle<T> inner_;
    bool inner_cannot_fail_;
    ScalingPlan<T> plan_;
};

// The post-pass over one block of outputs, in the order that fixes its rounding.
template <class T>
void apply_scaling(const ScalingPlan<T>& plan, std::span<T> block, SavedEdges<T> saved);

// None returns the handle itself; Scale and Ortho a new ScaledExecutor, or
// OutOfMemory when it cannot be had. Ortho refuses N = 0 (ZeroSizedDct) and the
// DCT-I of length 1 (MinimumPoints).
template <class T>
Result<ExecutorHandle<T>> wrap_scaling(ExecutorHandle<T> executor, TransformType kind, Scaling scaling);

extern template class ScaledExecutor<float>;
extern template class ScaledExecutor<double>;

}  // namespace velta
