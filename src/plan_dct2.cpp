#include "identity.hpp"
#include "planners.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct2(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n == 1) return std::make_shared<const Identity<T>>();
    return fail(DctError::cant_create_underlying_fft("DCT-II of this length is not available yet"));
}

template <class T>
Result<ExecutorHandle<T>> plan_dst2(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    return fail(DctError::cant_create_underlying_fft("DST-II of this length is not available yet"));
}

template Result<ExecutorHandle<float>> plan_dct2<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct2<double>(std::size_t);
template Result<ExecutorHandle<float>> plan_dst2<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst2<double>(std::size_t);

}  // namespace velta
