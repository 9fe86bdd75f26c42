#include <bit>

#include "kernels/dct3_cache.hpp"
#include "planners.hpp"
#include "room.hpp"
#include "type3/fft.hpp"
#include "type3/length_one.hpp"
#include "type3/mixed_radix3.hpp"
#include "type3/mixed_radix5.hpp"
#include "type3/mixed_radix7.hpp"
#include "type3/mixed_radix9.hpp"
#include "type3/split_radix.hpp"

namespace velta {
namespace {

// The executor of radix r over an inner DCT-III of length N/r.
template <class T>
Result<ExecutorHandle<T>> plan_odd_radix(std::size_t r, std::size_t n) {
    // Its own parts, claimed before the inner DCT-III is planned (see
    // room.hpp): the scratch's N samples and (r - 1)/2 complex twiddles a row
    // of N/r.
    const auto room = claim_samples<T>(n / r, r + (r - 1));
    if (!room) return fail(room.error());
    auto inner = plan_dct3<T>(n / r);
    if (!inner) return inner;
    switch (r) {
        case 9: return Dct3MixedRadix9<T>::create(std::move(*inner));
        case 7: return Dct3MixedRadix7<T>::create(std::move(*inner));
        case 5: return Dct3MixedRadix5<T>::create(std::move(*inner));
        default: return Dct3MixedRadix3<T>::create(std::move(*inner));
    }
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_dct3(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n == 1) return make_executor<Dct3Kernel1<T>>();
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dct3_kernel<T>(n); !kernel || *kernel) return kernel;
    // 9 before 3.
    for (std::size_t r : {9, 7, 5, 3}) {
        if (n % r == 0) return plan_odd_radix<T>(r, n);
    }
    // Every power of two up to 64 is a kernel: this is 128 and above.
    if (std::has_single_bit(n)) return plan_split_radix<T>(n, plan_dct3_pair<T>, Dct3SplitRadix<T>::create);
    return Dct3ViaFft<T>::create(n);
}

template <class T>
Result<ExecutorPair<T>> plan_dct3_pair(std::size_t n) {
    return plan_split_radix_pair<T>(n, cached_dct3_kernel<T>, plan_dct3<T>, Dct3SplitRadix<T>::create);
}

template Result<ExecutorHandle<float>> plan_dct3<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct3<double>(std::size_t);
template Result<ExecutorPair<float>> plan_dct3_pair<float>(std::size_t);
template Result<ExecutorPair<double>> plan_dct3_pair<double>(std::size_t);

}  // namespace velta
