#include "planners.hpp"

namespace velta {
namespace {

template <class T>
Result<ExecutorHandle<T>> plan_unscaled(TransformType kind, std::size_t n) {
    switch (kind) {
        case TransformType::Dct2: return plan_dct2<T>(n);
        case TransformType::Dst2: return plan_dst2<T>(n);
        default:
            // The executors of the other fourteen kinds are not built yet; an
            // error value rather than a wrong executor until they are.
            return fail(DctError::cant_create_underlying_fft("This transform kind is not available yet"));
    }
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_transform(TransformType kind, std::size_t n, Scaling scaling) {
    auto planned = plan_unscaled<T>(kind, n);
    if (!planned) return planned;
    return wrap_scaling<T>(std::move(*planned), kind, scaling);
}

template Result<ExecutorHandle<float>> plan_transform<float>(TransformType, std::size_t, Scaling);
template Result<ExecutorHandle<double>> plan_transform<double>(TransformType, std::size_t, Scaling);

}  // namespace velta
