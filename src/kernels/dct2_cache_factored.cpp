// Lookup of the cached DCT-II kernels built from factorisations of their length.
#include "kernels/dct2_cache.hpp"
#include "kernels/dct2_odd_square.hpp"
#include "kernels/dct2_prime_factor.hpp"
#include "kernels/dct2_radix3.hpp"
#include "kernels/dct2_radix6.hpp"

namespace velta {

// None of its case lengths appears in the switch of cached_dct2_kernel, so each of them reaches
// its kernel through that switch's default.
template <class T>
Result<ExecutorHandle<T>> cached_dct2_factored_kernel(std::size_t n) {
    switch (n) {
        case 12: return cached_kernel<Dct2Kernel12<T>>();
        case 15: return cached_kernel<Dct2Kernel15<T>>();
        case 20: return cached_kernel<Dct2Kernel20<T>>();
        case 21: return cached_kernel<Dct2Kernel21<T>>();
        case 24: return cached_kernel<Dct2Kernel24<T>>();
        case 25: return cached_kernel<Dct2Kernel25<T>>();
        case 27: return cached_kernel<Dct2Kernel27<T>>();
        case 30: return cached_kernel<Dct2Kernel30<T>>();
        case 35: return cached_kernel<Dct2Kernel35<T>>();
        case 36: return cached_kernel<Dct2Kernel36<T>>();
        case 42: return cached_kernel<Dct2Kernel42<T>>();
        case 48: return cached_kernel<Dct2Kernel48<T>>();
        case 49: return cached_kernel<Dct2Kernel49<T>>();
        case 81: return cached_kernel<Dct2Kernel81<T>>();
        case 216: return cached_kernel<Dct2Kernel216<T>>();
        case 243: return cached_kernel<Dct2Kernel243<T>>();
        // A default-constructed handle means there is no kernel, not an error: for n = 1 or n = 33
        // the caller gets a Result that holds an empty handle.
        default: return ExecutorHandle<T>();
    }
}

// Defines the two instantiations that dct2_cache.hpp declares extern.
template Result<ExecutorHandle<float>> cached_dct2_factored_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct2_factored_kernel<double>(std::size_t);

}  // namespace velta
