#include "planners.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_transform(TransformType kind, std::size_t n, Scaling scaling) {
    Result<ExecutorHandle<T>> planned = fail(DctError::zero_sized_dct());
    switch (kind) {
        case TransformType::Dct2: planned = plan_dct2<T>(n); break;
        case TransformType::Dst2: planned = plan_dst2<T>(n); break;
        default:
            // Kinds whose executors this build does not have yet.
            planned = fail(DctError::cant_create_underlying_fft("This transform kind is not available yet"));
    }
    if (!planned) return planned;
    return wrap_scaling<T>(std::move(*planned), kind, scaling);
}

template Result<ExecutorHandle<float>> plan_transform<float>(TransformType, std::size_t, Scaling);
template Result<ExecutorHandle<double>> plan_transform<double>(TransformType, std::size_t, Scaling);

}  // namespace velta
