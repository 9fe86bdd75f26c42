/*
 * Plans a DST-II of N points: N = 0 fails, kernel lengths get their kernel, uncached powers of two
 * from 4 take split radix, multiples of 3 up to 24 take radix 3, and the rest take the FFT.
 */
#include <bit>

#include "kernels/dst2.hpp"
#include "planners.hpp"
#include "type2/dst_fft.hpp"
#include "type2/dst_radix3.hpp"
#include "type2/split_radix.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dst2(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (is_dst2_kernel_length(n)) return make_dst2_kernel<T>(n);
    // Split radix over DCT-II halves and quarters.
    if (n >= 3 && std::has_single_bit(n)) return plan_split_radix<T>(n, plan_dct2_pair<T>, Dst2SplitRadix<T>::create);
    // 12, 15, 18, 21 and 24, over the kernels 4 to 8.
    if (n <= 24 && n % 3 == 0) {
        // A failed inner plan is returned unchanged.
        auto inner = plan_dst2<T>(n / 3);
        if (!inner) return inner;
        return Dst2Radix3<T>::create(std::move(*inner));
    }
    return Dst2ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dst2<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst2<double>(std::size_t);

}  // namespace velta
