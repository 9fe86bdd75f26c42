#include "kernels/dct1.hpp"
#include "planners.hpp"
#include "type1/fft.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct1(std::size_t n) {
    if (n < 2) return fail(DctError::minimum_points(2, "DCT-I"));
    if (is_dct1_kernel_length(n)) return make_dct1_kernel<T>(n);
    return Dct1ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dct1<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct1<double>(std::size_t);

}  // namespace velta
