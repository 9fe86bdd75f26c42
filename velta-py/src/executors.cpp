/*
 * Turns a parsed kind, a length and a scaling into an executor handle of float or double
 * precision. plan_kind picks the MDCT/IMDCT constructors or the typed-transform planner.
 * build_executor turns a failed plan into a raised Python exception and returns nullopt, and the
 * Precision overload picks the instantiation.
 */
#include "executors.hpp"

#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "planners.hpp"

namespace velta::python {
namespace {

template <class T>
Result<ExecutorHandle<T>> plan_kind(CanonicalKind kind, std::size_t n, Scaling scaling) {
    switch (kind.family) {
        case CanonicalKind::Family::Imdct: return Imdct<T>::create(n);
        case CanonicalKind::Family::Mdct: return Mdct<T>::create(n);
        case CanonicalKind::Family::Transform: break;
    }
    // Only the Transform family reaches here, by breaking out of the switch; the MDCT/IMDCT
    // constructors take n alone and never see the scaling.
    return plan_transform<T>(kind.type, n, scaling);
}

}  // namespace

template <class T>
std::optional<ExecutorHandle<T>> build_executor(CanonicalKind kind, std::size_t n, Scaling scaling) {
    auto planned = plan_kind<T>(kind, n, scaling);
    if (!planned) {
        raise_dct_error(planned.error());
        return std::nullopt;
    }
    return std::move(*planned);
}

std::optional<PlanExecutor> build_executor(Precision precision, CanonicalKind kind, std::size_t n, Scaling scaling) {
    if (precision == Precision::Single) return build_executor<float>(kind, n, scaling);
    return build_executor<double>(kind, n, scaling);
}

template std::optional<ExecutorHandle<float>> build_executor<float>(CanonicalKind, std::size_t, Scaling);
template std::optional<ExecutorHandle<double>> build_executor<double>(CanonicalKind, std::size_t, Scaling);

}  // namespace velta::python
