#include "scaling.hpp"

#include <algorithm>
#include <cmath>

#include "batch.hpp"

namespace velta {
namespace {

// Blocks per call of an inner executor that cannot fail: enough for the
// widest vectors' lanes at every length, and a small table of saved edges.
constexpr std::size_t scaled_group = 64;

// The double nearest 1/sqrt(2); 1/sqrt(2.0) evaluates to the next lower double.
constexpr double inverse_sqrt2 = 0.7071067811865476;
// sqrt(2) - 1 and (sqrt(2) - 1)/2: the end-element corrections of the orthonormal forms.
constexpr double sqrt2_minus_one = 0.41421356237309515;
constexpr double half_sqrt2_minus_one = 0.20710678118654757;

template <class T>
SavedEdges<T> save_edges(const EdgeTerm<T>& edge, std::span<const T> block) {
    switch (edge.form) {
        case EdgeTerm<T>::Form::None: return {};
        case EdgeTerm<T>::Form::Constant:
        case EdgeTerm<T>::Form::Alternating: return {block[edge.index], 0};
        case EdgeTerm<T>::Form::BothEnds: return {block.front(), block.back()};
    }
    return {};
}

struct OrthoRow {
    enum class Edge { None, Constant0, AlternatingLast, BothEnds } edge;
    bool first_weight;
    bool last_weight;
};

// sqrt(2 / d) with d the kind's effective length, and the end corrections of each kind.
double ortho_factor(TransformType kind, double n) {
    switch (kind) {
        case TransformType::Dct1: return std::sqrt(1.0 / ((n - 1.0) * 2.0));
        case TransformType::Dst1: return std::sqrt(2.0 / (n + 1.0));
        case TransformType::Dct5:
        case TransformType::Dct6:
        case TransformType::Dct7:
        case TransformType::Dst8: return std::sqrt(2.0 / (n - 0.5));
        case TransformType::Dst5:
        case TransformType::Dst6:
        case TransformType::Dst7:
        case TransformType::Dct8: return std::sqrt(2.0 / (n + 0.5));
        default: return std::sqrt(2.0 / n);
    }
}

OrthoRow ortho_row(TransformType kind) {
    using E = OrthoRow::Edge;
    switch (kind) {
        case TransformType::Dct1: return {E::BothEnds, true, true};
        case TransformType::Dct2: return {E::None, true, false};
        case TransformType::Dct3: return {E::Constant0, false, false};
        case TransformType::Dst2: return {E::None, false, true};
        case TransformType::Dst3: return {E::AlternatingLast, false, false};
        case TransformType::Dct5: return {E::Constant0, true, false};
        case TransformType::Dct6: return {E::AlternatingLast, true, false};
        case TransformType::Dct7: return {E::Constant0, false, true};
        case TransformType::Dst8: return {E::AlternatingLast, false, true};
        default: return {E::None, false, false};
    }
}

template <class T>
ScalingPlan<T> ortho_plan(TransformType kind, std::size_t n) {
    const OrthoRow row = ortho_row(kind);
    ScalingPlan<T> plan;
    plan.factor = static_cast<T>(ortho_factor(kind, static_cast<double>(n)));
    if (row.first_weight) plan.first_weight = static_cast<T>(inverse_sqrt2);
    if (row.last_weight) plan.last_weight = static_cast<T>(inverse_sqrt2);
    using Form = typename EdgeTerm<T>::Form;
    switch (row.edge) {
        case OrthoRow::Edge::None: break;
        case OrthoRow::Edge::Constant0: plan.edge = {Form::Constant, 0, static_cast<T>(half_sqrt2_minus_one)}; break;
        case OrthoRow::Edge::AlternatingLast:
            plan.edge = {Form::Alternating, n - 1, static_cast<T>(half_sqrt2_minus_one)};
            break;
        case OrthoRow::Edge::BothEnds: plan.edge = {Form::BothEnds, 0, static_cast<T>(sqrt2_minus_one)}; break;
    }
    return plan;
}

}  // namespace

template <class T>
void apply_scaling(const ScalingPlan<T>& plan, std::span<T> block, SavedEdges<T> saved) {
    const std::size_t n = block.size();
    const T g = plan.edge.g;
    switch (plan.edge.form) {
        case EdgeTerm<T>::Form::None: break;
        case EdgeTerm<T>::Form::Constant: {
            const T t = g * saved.first;
            for (T& y : block) y = t + y;
            break;
        }
        case EdgeTerm<T>::Form::Alternating: {
            const T t = g * saved.first;
            for (std::size_t i = 0; i < n; ++i) block[i] = block[i] + (i % 2 == 0 ? t : -t);
            break;
        }
        case EdgeTerm<T>::Form::BothEnds: {
            const T a = g * saved.first;
            const T b = g * saved.second;
            const T even = a + b;
            const T odd = a + (-b);
            for (std::size_t i = 0; i < n; ++i) block[i] = block[i] + (i % 2 == 0 ? even : odd);
            break;
        }
    }
    for (T& y : block) y = plan.factor * y;
    if (plan.first_weight) block[0] = *plan.first_weight * block[0];
    if (plan.last_weight) block[n - 1] = *plan.last_weight * block[n - 1];
}

// Blocks whose inner run may fail run through the inner executor one at a
// time, after their edge inputs are saved, so a failure leaves the blocks
// after it untouched. When the inner executor cannot fail, a group of blocks
// goes to it in one call (where its kernels run several blocks per vector),
// their edges saved first. An empty buffer still goes to the inner executor
// once, so its scratch test is made.
template <class T>
template <class RunInner>
Status ScaledExecutor<T>::run_groups(std::span<const T> input, std::span<T> output, RunInner&& run_inner) const {
    const std::size_t n = length();
    if (input.empty()) return run_inner(input, output);
    const std::size_t group = inner_cannot_fail_ ? scaled_group : 1;
    SavedEdges<T> saved[scaled_group];
    for (std::size_t start = 0; start < input.size(); start += group * n) {
        const std::size_t length = std::min(group * n, input.size() - start);
        const auto sources = input.subspan(start, length);
        const auto destinations = output.subspan(start, length);
        for (std::size_t b = 0; b < length / n; ++b) saved[b] = save_edges<T>(plan_.edge, sources.subspan(b * n, n));
        if (auto status = run_inner(sources, destinations); !status) return status;
        for (std::size_t b = 0; b < length / n; ++b)
            apply_scaling(plan_, destinations.subspan(b * n, n), saved[b]);
    }
    return {};
}

template <class T>
Status ScaledExecutor<T>::execute_with_scratch(std::span<T> data, std::span<T> scratch) const {
    // The size test comes first, so saving edges never reads past the buffer.
    if (auto checked = check_in_place(data.size(), length(), scratch.size(), 0); !checked) return checked;
    return run_groups(data, data, [&](std::span<const T>, std::span<T> blocks) {
        return inner_->execute_with_scratch(blocks, scratch);
    });
}

template <class T>
Status ScaledExecutor<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                            std::span<T> scratch) const {
    if (auto checked = check_out_of_place_sizes(input.size(), output.size(), length()); !checked) return checked;
    return run_groups(input, output, [&](std::span<const T> sources, std::span<T> destinations) {
        return inner_->execute_out_of_place_with_scratch(sources, destinations, scratch);
    });
}

template <class T>
Status ScaledExecutor<T>::execute(std::span<T> data) const {
    return with_scratch<T>(scratch_length(),
                           [&](std::span<T> scratch) { return execute_with_scratch(data, scratch); });
}

template <class T>
Status ScaledExecutor<T>::execute_out_of_place(std::span<const T> input, std::span<T> output) const {
    return with_scratch<T>(scratch_length(), [&](std::span<T> scratch) {
        return execute_out_of_place_with_scratch(input, output, scratch);
    });
}

template <class T>
Result<ExecutorHandle<T>> wrap_scaling(ExecutorHandle<T> executor, TransformType kind, Scaling scaling) {
    const std::size_t n = executor->length();
    switch (scaling) {
        case Scaling::None: return executor;
        case Scaling::Scale: {
            ScalingPlan<T> plan;
            plan.factor = static_cast<T>(std::sqrt(2.0 / static_cast<double>(n)));
            return make_executor<ScaledExecutor<T>>(std::move(executor), plan);
        }
        default: break;  // every other value is Ortho
    }
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (kind == TransformType::Dct1 && n == 1) return fail(DctError::minimum_points(2, "DCT-I"));
    return make_executor<ScaledExecutor<T>>(std::move(executor), ortho_plan<T>(kind, n));
}

template class ScaledExecutor<float>;
template class ScaledExecutor<double>;
template void apply_scaling(const ScalingPlan<float>&, std::span<float>, SavedEdges<float>);
template void apply_scaling(const ScalingPlan<double>&, std::span<double>, SavedEdges<double>);
template Result<ExecutorHandle<float>> wrap_scaling(ExecutorHandle<float>, TransformType, Scaling);
template Result<ExecutorHandle<double>> wrap_scaling(ExecutorHandle<double>, TransformType, Scaling);

}  // namespace velta
