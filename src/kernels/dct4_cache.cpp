/*
 * Maps a length to the process-wide cached DCT-IV or DST-IV kernel, for float and double. One
 * switch serves both transforms. It takes a wrapper template Kind: std::type_identity_t leaves the
 * DCT-IV kernel class as it is, and Dst4Kernel wraps it, so the two always cover the same lengths.
 * A length with no fixed kernel yields an empty handle rather than an error, which keeps it apart
 * from an allocation failure.
 */
#include "kernels/dct4_cache.hpp"

#include <type_traits>

#include "kernel_cache.hpp"
#include "kernels/dct4_even.hpp"
#include "kernels/dct4_odd.hpp"
#include "kernels/dst4.hpp"

namespace velta {
namespace {

// The cached Kind<K> for the DCT-IV kernel K of length n: K itself, or the DST-IV kernel over it.
template <class T, template <class> class Kind>
Result<ExecutorHandle<T>> cached_of_dct4_length(std::size_t n) {
    // Lengths 1 to 32 have kernels except 15, 21, 25 and 31. For example, n = 21 falls to the
    // default case.
    switch (n) {
        case 1: return cached_kernel<Kind<Dct4Kernel1<T>>>();
        case 2: return cached_kernel<Kind<Dct4Kernel2<T>>>();
        case 3: return cached_kernel<Kind<Dct4Kernel3<T>>>();
        case 4: return cached_kernel<Kind<Dct4Kernel4<T>>>();
        case 5: return cached_kernel<Kind<Dct4Kernel5<T>>>();
        case 6: return cached_kernel<Kind<Dct4Kernel6<T>>>();
        case 7: return cached_kernel<Kind<Dct4Kernel7<T>>>();
        case 8: return cached_kernel<Kind<Dct4Kernel8<T>>>();
        case 9: return cached_kernel<Kind<Dct4Kernel9<T>>>();
        case 10: return cached_kernel<Kind<Dct4Kernel10<T>>>();
        case 11: return cached_kernel<Kind<Dct4Kernel11<T>>>();
        case 12: return cached_kernel<Kind<Dct4Kernel12<T>>>();
        case 13: return cached_kernel<Kind<Dct4Kernel13<T>>>();
        case 14: return cached_kernel<Kind<Dct4Kernel14<T>>>();
        case 16: return cached_kernel<Kind<Dct4Kernel16<T>>>();
        case 17: return cached_kernel<Kind<Dct4Kernel17<T>>>();
        case 18: return cached_kernel<Kind<Dct4Kernel18<T>>>();
        case 19: return cached_kernel<Kind<Dct4Kernel19<T>>>();
        case 20: return cached_kernel<Kind<Dct4Kernel20<T>>>();
        case 22: return cached_kernel<Kind<Dct4Kernel22<T>>>();
        case 23: return cached_kernel<Kind<Dct4Kernel23<T>>>();
        case 24: return cached_kernel<Kind<Dct4Kernel24<T>>>();
        case 26: return cached_kernel<Kind<Dct4Kernel26<T>>>();
        case 27: return cached_kernel<Kind<Dct4Kernel27<T>>>();
        case 28: return cached_kernel<Kind<Dct4Kernel28<T>>>();
        case 29: return cached_kernel<Kind<Dct4Kernel29<T>>>();
        case 30: return cached_kernel<Kind<Dct4Kernel30<T>>>();
        case 32: return cached_kernel<Kind<Dct4Kernel32<T>>>();
        // This is a success holding nothing, so OutOfMemory can only come from cached_kernel.
        default: return ExecutorHandle<T>();
    }
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> cached_dct4_kernel(std::size_t n) {
    // std::type_identity_t<K> is K itself, so the cache entry is the plain DCT-IV kernel.
    return cached_of_dct4_length<T, std::type_identity_t>(n);
}

template <class T>
Result<ExecutorHandle<T>> cached_dst4_kernel(std::size_t n) {
    // Each Dst4Kernel<K> is a separate cache entry from K, even for the same length.
    return cached_of_dct4_length<T, Dst4Kernel>(n);
}

// These match the header's extern declarations. No other T is instantiated here, so any other T
// fails to link.
template Result<ExecutorHandle<float>> cached_dct4_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct4_kernel<double>(std::size_t);
template Result<ExecutorHandle<float>> cached_dst4_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dst4_kernel<double>(std::size_t);

}  // namespace velta
