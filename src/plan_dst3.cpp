#include <bit>

#include "kernels/dct3_cache.hpp"
#include "planners.hpp"
#include "type3/fft.hpp"
#include "type3/split_radix.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dst3(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dst3_kernel<T>(n); !kernel || *kernel) return kernel;
    // Split radix over DCT-III halves and quarters; 4, 8 and 16 are kernels,
    // so this is 32 and above.
    if (n >= 3 && std::has_single_bit(n)) return plan_split_radix<T>(n, plan_dct3_pair<T>, Dst3SplitRadix<T>::create);
    return Dst3ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dst3<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst3<double>(std::size_t);

}  // namespace velta
