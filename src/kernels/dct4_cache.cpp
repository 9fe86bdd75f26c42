#include "kernels/dct4_cache.hpp"

#include "kernel_cache.hpp"
#include "kernels/dct4_odd.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct4_kernel(std::size_t n) {
    switch (n) {
        case 1: return cached_kernel<Dct4Kernel1<T>>();
        default: return ExecutorHandle<T>();
    }
}

template Result<ExecutorHandle<float>> cached_dct4_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct4_kernel<double>(std::size_t);

}  // namespace velta
