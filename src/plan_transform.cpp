/*
 * Turns a transform kind, a length and a scaling into one executor. plan_unscaled sends each kind
 * to its planner, or for the types with a single algorithm straight to that executor's
 * constructor; plan_transform then wraps the unscaled executor in the requested scaling. A
 * PlanSharing object is in scope for the whole of planning, before any part is planned.
 */
#include "fft/plan_sharing.hpp"
#include "planners.hpp"
#include "type1/dst.hpp"
#include "type5/dct_fft.hpp"
#include "type5/dst_fft.hpp"
#include "type6/dct_fft.hpp"
#include "type6/dst_fft.hpp"
#include "type8/dct_fft.hpp"
#include "type8/dst_fft.hpp"

namespace velta {
namespace {

// The DST-I and the types V, VI and VIII have one algorithm for every length:
// their constructors stand in for a planner.
template <class T>
Result<ExecutorHandle<T>> plan_unscaled(TransformType kind, std::size_t n) {
    switch (kind) {
        case TransformType::Dct1: return plan_dct1<T>(n);
        case TransformType::Dst1: return Dst1ViaFft<T>::create(n);
        case TransformType::Dct2: return plan_dct2<T>(n);
        case TransformType::Dct3: return plan_dct3<T>(n);
        case TransformType::Dct4: return plan_dct4<T>(n);
        case TransformType::Dst2: return plan_dst2<T>(n);
        case TransformType::Dst3: return plan_dst3<T>(n);
        case TransformType::Dst4: return plan_dst4<T>(n);
        case TransformType::Dct5: return Dct5ViaFft<T>::create(n);
        case TransformType::Dst5: return Dst5ViaFft<T>::create(n);
        case TransformType::Dct6: return Dct6ViaFft<T>::create(n);
        case TransformType::Dst6: return Dst6ViaFft<T>::create(n);
        case TransformType::Dct7: return plan_dct7<T>(n);
        case TransformType::Dst7: return plan_dst7<T>(n);
        case TransformType::Dct8: return Dct8ViaFft<T>::create(n);
        case TransformType::Dst8: return Dst8ViaFft<T>::create(n);
    }
    // Reached only when the kind matches none of the sixteen cases, since every case returns.
    assertion_failed("assertion failed: a transform kind numbered 0 to 15");
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_transform(TransformType kind, std::size_t n, Scaling scaling) {
    // The parts of one executor share the transforms they have in common.
    const fft::PlanSharing sharing;
    auto planned = plan_unscaled<T>(kind, n);
    // A planning error skips the scaling and is returned as it stands.
    if (!planned) return planned;
    // The scaling is applied to the finished executor, with the kind passed along.
    return wrap_scaling<T>(std::move(*planned), kind, scaling);
}

template Result<ExecutorHandle<float>> plan_transform<float>(TransformType, std::size_t, Scaling);
template Result<ExecutorHandle<double>> plan_transform<double>(TransformType, std::size_t, Scaling);

}  // namespace velta
