#include "kernels/dct3_cache.hpp"

#include "kernel_cache.hpp"
#include "kernels/dct3_power_of_two.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct3_kernel(std::size_t n) {
    switch (n) {
        case 2: return cached_kernel<Dct3Kernel2<T>>();
        case 4: return cached_kernel<Dct3Kernel4<T>>();
        case 8: return cached_kernel<Dct3Kernel8<T>>();
        case 16: return cached_kernel<Dct3Kernel16<T>>();
        case 32: return cached_kernel<Dct3Kernel32<T>>();
        case 64: return cached_kernel<Dct3Kernel64<T>>();
        default: return ExecutorHandle<T>();
    }
}

template Result<ExecutorHandle<float>> cached_dct3_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct3_kernel<double>(std::size_t);

}  // namespace velta
