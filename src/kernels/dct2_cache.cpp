/*
 * Resolves a DCT-II length to a new handle on the process-wide kernel of that length through
 * cached_kernel, which builds the kernel at its first request and reports a failed allocation as
 * OutOfMemory. Lengths with no case here go on to cached_dct2_factored_kernel. The headers
 * included here supply the Dct2KernelN types that the cases name.
 */
#include "kernels/dct2_cache.hpp"

#include "butterflies.hpp"
#include "kernels/dct2_odd.hpp"
#include "kernels/dct2_power_of_two.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct2_kernel(std::size_t n) {
    switch (n) {
        case 2: return cached_kernel<Dct2Kernel2<T>>();
        case 3: return cached_kernel<Dct2Kernel3<T>>();
        case 4: return cached_kernel<Dct2Kernel4<T>>();
        case 5: return cached_kernel<Dct2Kernel5<T>>();
        case 6: return cached_kernel<Dct2Kernel6<T>>();
        case 7: return cached_kernel<Dct2Kernel7<T>>();
        case 8: return cached_kernel<Dct2Kernel8<T>>();
        case 9: return cached_kernel<Dct2Kernel9<T>>();
        case 10: return cached_kernel<Dct2Kernel10<T>>();
        case 11: return cached_kernel<Dct2Kernel11<T>>();
        case 13: return cached_kernel<Dct2Kernel13<T>>();
        case 14: return cached_kernel<Dct2Kernel14<T>>();
        case 16: return cached_kernel<Dct2Kernel16<T>>();
        case 17: return cached_kernel<Dct2Kernel17<T>>();
        case 18: return cached_kernel<Dct2Kernel18<T>>();
        case 19: return cached_kernel<Dct2Kernel19<T>>();
        case 22: return cached_kernel<Dct2Kernel22<T>>();
        case 23: return cached_kernel<Dct2Kernel23<T>>();
        case 26: return cached_kernel<Dct2Kernel26<T>>();
        case 29: return cached_kernel<Dct2Kernel29<T>>();
        case 31: return cached_kernel<Dct2Kernel31<T>>();
        case 32: return cached_kernel<Dct2Kernel32<T>>();
        case 37: return cached_kernel<Dct2Kernel37<T>>();
        case 64: return cached_kernel<Dct2Kernel64<T>>();
        case 128: return cached_kernel<Dct2Kernel128<T>>();
        case 256: return cached_kernel<Dct2Kernel256<T>>();
        case 512: return cached_kernel<Dct2Kernel512<T>>();
        // For example, n = 12 has no case here and is served by the factored lookup, while n = 1
        // matches neither switch and gets an empty handle.
        default: return cached_dct2_factored_kernel<T>(n);
    }
}

// These definitions match the extern declarations in dct2_cache.hpp.
template Result<ExecutorHandle<float>> cached_dct2_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct2_kernel<double>(std::size_t);

}  // namespace velta
