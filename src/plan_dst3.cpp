#include <bit>

#include "kernels/dct3_cache.hpp"
#include "planners.hpp"
#include "room.hpp"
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
    if (n >= 3 && std::has_single_bit(n)) {
        // The whole run of steps, claimed before it is planned (see room.hpp).
        const auto room = claim_samples<T>(n, split_radix_samples_per_point);
        if (!room) return fail(room.error());
        auto inner = plan_dct3_pair<T>(n / 2);
        if (!inner) return fail(inner.error());
        return Dst3SplitRadix<T>::create(n, std::move(inner->whole), std::move(inner->half));
    }
    return Dst3ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dst3<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst3<double>(std::size_t);

}  // namespace velta
