#include <bit>

#include "fft_plans.hpp"
#include "kernels/dct4_cache.hpp"
#include "planners.hpp"
#include "room.hpp"
#include "type4/fft.hpp"
#include "type4/fft_even.hpp"
#include "type4/odd_radix.hpp"
#include "type4/radix2.hpp"

namespace velta {
namespace {

// The executor of radix p over an inner DCT-IV of length N/p.
template <class T>
Result<ExecutorHandle<T>> plan_odd_radix(std::size_t p, std::size_t n) {
    // Its own parts, claimed before the inner DCT-IV is planned (see
    // room.hpp): the scratch's N samples and (p - 1)/2 rotations a row of N/p.
    const auto room = claim_samples<T>(n / p, p + (p - 1));
    if (!room) return fail(room.error());
    auto inner = plan_dct4<T>(n / p);
    if (!inner) return inner;
    switch (p) {
        case 9: return Dct4Radix9<T>::create(n, std::move(*inner));
        case 7: return Dct4Radix7<T>::create(n, std::move(*inner));
        case 5: return Dct4Radix5<T>::create(n, std::move(*inner));
        case 11: return Dct4Radix11<T>::create(n, std::move(*inner));
        case 13: return Dct4Radix13<T>::create(n, std::move(*inner));
        case 17: return Dct4Radix17<T>::create(n, std::move(*inner));
        case 19: return Dct4Radix19<T>::create(n, std::move(*inner));
        default: return Dct4Radix3<T>::create(n, std::move(*inner));
    }
}

// Radix 2 and mixed radix 2 over the DCT-II of N/2, whose own parts (N
// twiddle pairs and the scratch's N samples) are claimed before it is planned
// (see room.hpp).
template <class T, class Step>
Result<ExecutorHandle<T>> plan_over_half_dct2(std::size_t n, const Step& step) {
    const auto room = claim_samples<T>(n, 2);
    if (!room) return fail(room.error());
    auto inner = plan_dct2<T>(n / 2);
    if (!inner) return inner;
    return step(n, std::move(*inner));
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_dct4(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dct4_kernel<T>(n); !kernel || *kernel) return kernel;
    // The divisibility tests come before any parity test.
    for (std::size_t p : {9, 7, 5, 11, 13, 17, 19, 3}) {
        if (n % p == 0) return plan_odd_radix<T>(p, n);
    }
    // Only this planner's own FFT planning failures become FftError.
    // Each route claims its own parts before its FFT or inner DCT-II is
    // planned (see room.hpp).
    if (n % 2 == 1) {
        // The scratch's 4N + 1 samples.
        const auto room = claim_samples<T>(n + 1, 4);
        if (!room) return fail(room.error());
        auto fft = planned_r2c_fft<T>(n);
        if (!fft) return fail(into_fft_error(std::move(fft.error())));
        return Dct4Odd<T>::create(std::move(*fft));
    }
    if (std::has_single_bit(n)) return plan_over_half_dct2<T>(n, Dct4Radix2<T>::create);
    if (n % 4 == 0) {
        // 3N complex twiddles and the scratch's 4N samples.
        const auto room = claim_samples<T>(n, 10);
        if (!room) return fail(room.error());
        auto fft = planned_forward_fft<T>(n);
        if (!fft) return fail(into_fft_error(std::move(fft.error())));
        return Dct4FftEven<T>::create(std::move(*fft));
    }
    return plan_over_half_dct2<T>(n, Dct4MixedRadix2<T>::create);
}

template Result<ExecutorHandle<float>> plan_dct4<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct4<double>(std::size_t);

}  // namespace velta
