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
    // Its own parts, claimed before the inner DCT-II is planned (see
    // room.hpp): the scratch's N samples and the tables, 7 a row of N/6 for
    // radix 6, two of 2 c (N/p - 1) samples with c = (p - 1)/2 for an odd p.
    const std::size_t per_row = p == 6 ? radix6_twiddles_per_butterfly : 2 * (p - 1);
    const auto room = claim_samples<T>(n / p, p + per_row);
    if (!room) return fail(room.error());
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
// X[j] = U[k] - X[j'] along the whole level: N/6 and N/2 values long. On an
// input that reaches one butterfly row, the rounding errors of the inner
// outputs enter the recurrence in step and add up along it instead of
// averaging out, so the relative error grows about linearly with the chain;
// most of all at the last rows, whose cosines are small and whose rounded
// arguments near 1/2 leave them a large relative error.
//
// Worst relative RMS error as a fraction of the bound 8 eps log2 N over the
// chains of each range: each length whose divisor and halving rules give that
// chain, built with the recurrence step at its top over the planned inner,
// against exact long double transforms of a unit impulse at every position,
// the inputs on each butterfly row's positions that reach a single residue,
// a constant, alternating signs and ten random vectors of two to eight
// nonzeros (bench/dct2_chain_accuracy.cpp, `dct2_chain_accuracy chains 2047`;
// every chain up to 511, then every second and every fourth):
//
//     chain        single  double
//     8-15          0.29    0.31
//     16-31         0.60    0.32
//     32-63         1.22    1.07
//     64-127        2.13    1.94
//     128-255       4.02    3.65
//     256-511       7.69    7.12
//     512-1023     13.04   12.67
//     1024-2047    26.79   29.40
//
// Almost every worst case is an input on the last row that reaches one
// residue (an impulse gives about half of it). The bound is first crossed at
// a chain of 54 in double and 62 in single; the chains from 33 to 53 reach
// 0.87 of it. Chains of up to 32 stay below 0.61 in both precisions (single,
// 150 = 6 * 25); longer ones go to the FFT, which keeps its digits on every
// input (every planned length up to 2048 stays below 0.63 of the bound on
// the same inputs, `dct2_chain_accuracy planned 2 2048`) and is faster than
// the odd radices over the same inner at the multiples of 6.
constexpr std::size_t longest_recurrence_chain = 32;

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
    if (std::has_single_bit(n)) return plan_split_radix<T>(n, plan_dct2_pair<T>, Dct2SplitRadix<T>::create);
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
    // Its own parts, claimed before the inner DCT-II is planned (see
    // room.hpp): N/2 weights and the scratch's N samples.
    const auto room = claim_samples<T>(n / 2 + 1, 3);
    if (!room) return fail(room.error());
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
