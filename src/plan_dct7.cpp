/*
 * Plans a DCT-VII of N points: N = 0 fails, a length with a fixed kernel gets that kernel, and any
 * other goes to the FFT executor.
 */
#include "kernels/dct7.hpp"
#include "planners.hpp"
#include "type7/dct_fft.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct7(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (is_dct7_kernel_length(n)) return make_dct7_kernel<T>(n);
    return Dct7ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dct7<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct7<double>(std::size_t);

}  // namespace velta
