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

// The odd radices, 9 before 3.
constexpr std::size_t odd_radices[] = {9, 7, 5, 3};

// The own parts of radix r, claimed before the inner DCT-III is planned (see
// room.hpp), in samples a row of N/r: the scratch's r samples and (r - 1)/2
// complex twiddles.
constexpr std::size_t odd_radix_samples_a_row(std::size_t r) { return r + (r - 1); }

// The executor of radix r over an inner DCT-III of length N/r.
template <class T>
Result<ExecutorHandle<T>> plan_odd_radix(std::size_t r, std::size_t n) {
    const auto room = claim_samples<T>(n / r, odd_radix_samples_a_row(r));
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
    for (std::size_t r : odd_radices) {
        if (n % r == 0) return plan_odd_radix<T>(r, n);
    }
    // Every power of two up to 64 is a kernel: this is 128 and above.
    if (std::has_single_bit(n)) return plan_split_radix<T>(n, plan_dct3_pair<T>, Dct3SplitRadix<T>::create);
    return Dct3ViaFft<T>::create(n);
}

// The routes of plan_dct3, which the claims follow. A fixed kernel claims
// nothing: the bound takes the route its length would take without one, a
// few allowances more.
template <class T>
std::size_t dct3_claimed_bytes(std::size_t n) {
    if (n <= 1) return 0;
    for (std::size_t r : odd_radices) {
        if (n % r == 0) {
            const std::size_t own = saturating_mul(n / r, odd_radix_samples_a_row(r) * sizeof(T));
            return saturating_add(claim_cost(own), dct3_claimed_bytes<T>(n / r));
        }
    }
    if (std::has_single_bit(n)) return split_radix_claimed_bytes<T>(n);
    return Dct3ViaFft<T>::claimed_bytes(n);
}

template <class T>
Result<ExecutorPair<T>> plan_dct3_pair(std::size_t n) {
    return plan_split_radix_pair<T>(n, cached_dct3_kernel<T>, plan_dct3<T>, Dct3SplitRadix<T>::create);
}

template Result<ExecutorHandle<float>> plan_dct3<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct3<double>(std::size_t);
template std::size_t dct3_claimed_bytes<float>(std::size_t);
template std::size_t dct3_claimed_bytes<double>(std::size_t);
template Result<ExecutorPair<float>> plan_dct3_pair<float>(std::size_t);
template Result<ExecutorPair<double>> plan_dct3_pair<double>(std::size_t);

}  // namespace velta
