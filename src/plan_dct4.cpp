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

}  // namespace

template <class T>
Result<ExecutorHandle<T>> plan_dct4(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dct4_kernel<T>(n); !kernel || *kernel) return kernel;
    // The N samples of scratch the plan runs on, asked for before its parts (see room.hpp).
    if (!room_for<T>(n)) return fail(DctError::out_of_memory(n));
    // The divisibility tests come before any parity test.
    for (std::size_t p : {9, 7, 5, 11, 13, 17, 19, 3}) {
        if (n % p == 0) return plan_odd_radix<T>(p, n);
    }
    // Only this planner's own FFT planning failures become FftError.
    if (n % 2 == 1) {
        auto fft = planned_r2c_fft<T>(n);
        if (!fft) return fail(into_fft_error(std::move(fft.error())));
        return Dct4Odd<T>::create(std::move(*fft));
    }
    if (std::has_single_bit(n)) {
        auto inner = plan_dct2<T>(n / 2);
        if (!inner) return inner;
        return Dct4Radix2<T>::create(n, std::move(*inner));
    }
    if (n % 4 == 0) {
        auto fft = planned_forward_fft<T>(n);
        if (!fft) return fail(into_fft_error(std::move(fft.error())));
        return Dct4FftEven<T>::create(std::move(*fft));
    }
    auto inner = plan_dct2<T>(n / 2);
    if (!inner) return inner;
    return Dct4MixedRadix2<T>::create(n, std::move(*inner));
}

template Result<ExecutorHandle<float>> plan_dct4<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct4<double>(std::size_t);

}  // namespace velta
