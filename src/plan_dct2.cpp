#include <bit>

#include "identity.hpp"
#include "kernels/dct2_cache.hpp"
#include "planners.hpp"
#include "prime_factors.hpp"
#include "room.hpp"
#include "type2/dct_fft.hpp"
#include "type2/mixed_radix11.hpp"
#include "type2/mixed_radix13.hpp"
#include "type2/mixed_radix2.hpp"
#include "type2/mixed_radix3q.hpp"
#include "type2/mixed_radix5.hpp"
#include "type2/mixed_radix6.hpp"
#include "type2/mixed_radix7.hpp"
#include "type2/mixed_radix9.hpp"
#include "type2/split_radix.hpp"

namespace velta {
namespace {

// The executor of radix p over an inner DCT-II of length N/p.
template <class T>
Result<ExecutorHandle<T>> plan_mixed_radix(std::size_t p, std::size_t n) {
    auto inner = plan_dct2<T>(n / p);
    if (!inner) return inner;
    switch (p) {
        case 6: return Dct2MixedRadix6<T>::create(n, std::move(*inner));
        case 9: return Dct2MixedRadix9<T>::create(n, std::move(*inner));
        case 3: return Dct2MixedRadix3q<T>::create(n, std::move(*inner));
        case 5: return Dct2MixedRadix5<T>::create(n, std::move(*inner));
        case 7: return Dct2MixedRadix7<T>::create(n, std::move(*inner));
        case 11: return Dct2MixedRadix11<T>::create(n, std::move(*inner));
        default: return Dct2MixedRadix13<T>::create(n, std::move(*inner));
    }
}

// Mixed radix 6 and 2 take their odd outputs from running recurrences,
// X[j] = U[k] - X[j'] along the whole level: N/6 and N/2 values long, and the
// rounding errors of the chain add up along it. Relative RMS error of the
// planned lengths as a fraction of the bound 8 eps log2 N (random inputs in
// [-1, 1], RMS over four of them), the worst length of each range of chain
// lengths, over every even length up to 12000 and a sample up to 200000:
//
//     chain        single  double
//     64-127        0.25    0.35
//     128-255       0.37    0.48
//     256-511       0.52    0.61
//     512-1023      0.76    0.88
//     1024-2047     1.07    1.45
//     2048-4095     1.48    2.41
//     4096-8191     2.55    2.98
//     8192-19999    5.01    6.02
//
// Single precision first crosses the bound at a chain of 1973, double at
// 1483. Chains of up to 1024, about half the single-precision crossing, keep
// every length below the bound in both precisions; longer ones go to the FFT.
constexpr std::size_t longest_recurrence_chain = 1024;

// The chain of the recurrence executor that the divisor and halving rules
// would build for n, or 0 where they build none.
std::size_t recurrence_chain(std::size_t n) {
    if (n % 2 != 0) return 0;
    if (n % 3 == 0) return n / 6;  // mixed radix 6
    for (std::size_t p : {5, 7, 11, 13}) {
        if (n % p == 0) return 0;  // an odd radix: its recurrences run within a row
    }
    return n / 2;  // mixed radix 2 (or the FFT already, for many twos)
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_dct2(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n == 1) return make_executor<Identity<T>>();
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dct2_kernel<T>(n); !kernel || *kernel) return kernel;
    // The N samples of scratch the plan runs on, asked for before its parts (see room.hpp).
    if (!room_for<T>(n)) return fail(DctError::out_of_memory(n));
    if (std::has_single_bit(n)) {
        auto inner = plan_dct2_pair<T>(n / 2);
        if (!inner) return fail(inner.error());
        return Dct2SplitRadix<T>::create(n, std::move(inner->whole), std::move(inner->half));
    }
    if (recurrence_chain(n) > longest_recurrence_chain) return Dct2ViaFft<T>::create(n);
    // 6 before 3 and 9, 9 before 3.
    for (std::size_t p : {6, 9, 3, 5, 7, 11, 13}) {
        if (n % p == 0) return plan_mixed_radix<T>(p, n);
    }
    // No factor 3, 5, 7, 11 or 13 is left: many factors 2 on a long length go
    // to the FFT at once, as do odd lengths; otherwise halve.
    const auto factorisation = prime_factors(n);
    if (!factorisation) return fail(factorisation.error());
    const PrimeFactor smallest = factorisation->factors.front();
    const std::uint32_t twos = smallest.prime == 2 ? smallest.exponent : 0;
    if (n % 2 == 1 || (twos >= 5 && n >= 1000)) return Dct2ViaFft<T>::create(n);
    auto inner = plan_dct2<T>(n / 2);
    if (!inner) return inner;
    return Dct2MixedRadix2<T>::create(n, std::move(*inner));
}

template <class T>
Result<ExecutorPair<T>> plan_dct2_pair(std::size_t n) {
    return plan_split_radix_pair<T>(n, cached_dct2_kernel<T>, plan_dct2<T>, Dct2SplitRadix<T>::create);
}

template Result<ExecutorHandle<float>> plan_dct2<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct2<double>(std::size_t);
template Result<ExecutorPair<float>> plan_dct2_pair<float>(std::size_t);
template Result<ExecutorPair<double>> plan_dct2_pair<double>(std::size_t);

}  // namespace velta
