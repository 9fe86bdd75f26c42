/*
 * Turns a length known only at run time into the fixed-length DCT-III or DST-III kernel compiled
 * for it. Each switch case names one kernel type and hands it to cached_kernel, which returns the
 * shared instance as a handle. A length with no case yields an empty handle as a successful
 * result, so callers can tell "no fixed kernel" apart from a failure to build one. The explicit
 * instantiations at the end supply the float and double versions that dct3_cache.hpp declares
 * extern.
 */
#include "kernels/dct3_cache.hpp"

#include "kernel_cache.hpp"
#include "kernels/dct3_kernels.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct3_kernel(std::size_t n) {
    // Each case must name a length that has a Dct3Network specialization; a length without one
    // would leave Dct3Kernel's Network an incomplete type and fail to compile.
    switch (n) {
        case 2: return cached_kernel<Dct3Kernel<T, 2>>();
        case 3: return cached_kernel<Dct3Kernel<T, 3>>();
        case 4: return cached_kernel<Dct3Kernel<T, 4>>();
        case 5: return cached_kernel<Dct3Kernel<T, 5>>();
        case 6: return cached_kernel<Dct3Kernel<T, 6>>();
        case 7: return cached_kernel<Dct3Kernel<T, 7>>();
        case 8: return cached_kernel<Dct3Kernel<T, 8>>();
        case 9: return cached_kernel<Dct3Kernel<T, 9>>();
        case 10: return cached_kernel<Dct3Kernel<T, 10>>();
        case 11: return cached_kernel<Dct3Kernel<T, 11>>();
        case 12: return cached_kernel<Dct3Kernel<T, 12>>();
        case 13: return cached_kernel<Dct3Kernel<T, 13>>();
        case 14: return cached_kernel<Dct3Kernel<T, 14>>();
        case 15: return cached_kernel<Dct3Kernel<T, 15>>();
        case 16: return cached_kernel<Dct3Kernel<T, 16>>();
        case 18: return cached_kernel<Dct3Kernel<T, 18>>();
        case 20: return cached_kernel<Dct3Kernel<T, 20>>();
        case 21: return cached_kernel<Dct3Kernel<T, 21>>();
        case 24: return cached_kernel<Dct3Kernel<T, 24>>();
        case 26: return cached_kernel<Dct3Kernel<T, 26>>();
        case 28: return cached_kernel<Dct3Kernel<T, 28>>();
        case 30: return cached_kernel<Dct3Kernel<T, 30>>();
        case 32: return cached_kernel<Dct3Kernel<T, 32>>();
        case 35: return cached_kernel<Dct3Kernel<T, 35>>();
        case 36: return cached_kernel<Dct3Kernel<T, 36>>();
        // 64 has no Dct3Network, since the power-of-two networks stop at 32, so it uses
        // Dct3Kernel64, whose constructor also fetches the shared 32-point kernel.
        case 64: return cached_kernel<Dct3Kernel64<T>>();
        // For example n = 0, 1, 17 or 128 lands here and gets an empty handle, not an error.
        default: return ExecutorHandle<T>();
    }
}

template <class T>
Result<ExecutorHandle<T>> cached_dst3_kernel(std::size_t n) {
    // Only six DST-III lengths have a case, so n = 6 or 9, which the DCT-III switch serves, gets
    // an empty handle here.
    switch (n) {
        case 2: return cached_kernel<Dst3Kernel<T, 2>>();
        case 3: return cached_kernel<Dst3Kernel<T, 3>>();
        case 4: return cached_kernel<Dst3Kernel<T, 4>>();
        case 5: return cached_kernel<Dst3Kernel<T, 5>>();
        case 8: return cached_kernel<Dst3Kernel<T, 8>>();
        case 16: return cached_kernel<Dst3Kernel<T, 16>>();
        default: return ExecutorHandle<T>();
    }
}

// Removing any of these four leaves an extern declaration in dct3_cache.hpp with no definition at
// link time.
template Result<ExecutorHandle<float>> cached_dct3_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dct3_kernel<double>(std::size_t);
template Result<ExecutorHandle<float>> cached_dst3_kernel<float>(std::size_t);
template Result<ExecutorHandle<double>> cached_dst3_kernel<double>(std::size_t);

}  // namespace velta
