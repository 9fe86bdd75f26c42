/*
 * Plans a DST-VII of N points: N = 0 fails, a length with a fixed kernel gets that kernel, and any
 * other goes to the FFT executor.
 */
#include "kernels/dst7.hpp"
#include "planners.hpp"
#include "type7/dst_fft.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dst7(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (is_dst7_kernel_length(n)) return make_dst7_kernel<T>(n);
    return Dst7ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dst7<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst7<double>(std::size_t);

}  // namespace velta
