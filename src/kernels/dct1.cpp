#include "kernels/dct1.hpp"

#include <type_traits>

#include "trigonometry.hpp"

namespace velta {
namespace {

// 2 cos(pi j / d), the doubling an addition: in double precision cospi at the
// double nearest j/d, in single precision the single cospi at the single
// nearest j/d.
template <class T>
T twice_cospi(int j, int d) {
    const T c = cospi(static_cast<T>(j) / static_cast<T>(d));
    return c + c;
}

}  // namespace

template <std::size_t N>
template <class T>
std::array<T, dct1::Map<N>::table_size> dct1::Map<N>::table() {
    constexpr bool single = std::is_same_v<T, float>;
    if constexpr (N == 6) {
        // The golden ratio and its reciprocal, nearest in each precision.
        if constexpr (single) return {1.618034f, 0.618034f};
        else return {1.618033988749895, 0.6180339887498949};
    } else if constexpr (N == 8) {
        // In single precision the fourth value is the short decimal -0.445042
        // (bits 0xBEE3DC8C), five units from the single nearest 2 cos(4 pi / 7).
        return {twice_cospi<T>(1, 7), twice_cospi<T>(2, 7), twice_cospi<T>(3, 7),
                single ? T(-0.445042f) : twice_cospi<T>(4, 7)};
    } else if constexpr (N == 9) {
        return {twice_cospi<T>(1, 8), twice_cospi<T>(3, 8)};
    } else if constexpr (N == 17) {
        // In single precision the first value is the constant 1.9615705 (bits
        // 0x3FFB14BE, the single nearest 2 cos(pi / 16)).
        return {single ? T(1.9615705f) : twice_cospi<T>(1, 16),
                twice_cospi<T>(2, 16),
                twice_cospi<T>(3, 16),
                twice_cospi<T>(5, 16),
                twice_cospi<T>(6, 16),
                twice_cospi<T>(7, 16)};
    } else {
        return {};
    }
}

template <class T>
Result<ExecutorHandle<T>> make_dct1_kernel(std::size_t n) {
    switch (n) {
        case 2: return make_executor<Dct1Kernel<T, 2>>();
        case 3: return make_executor<Dct1Kernel<T, 3>>();
        case 4: return make_executor<Dct1Kernel<T, 4>>();
        case 5: return make_executor<Dct1Kernel<T, 5>>();
        case 6: return make_executor<Dct1Kernel<T, 6>>();
        case 7: return make_executor<Dct1Kernel<T, 7>>();
        case 8: return make_executor<Dct1Kernel<T, 8>>();
        case 9: return make_executor<Dct1Kernel<T, 9>>();
        case 17: return make_executor<Dct1Kernel<T, 17>>();
        default: assertion_failed("assertion failed: is_dct1_kernel_length(n)");
    }
}

VELTA_DCT1_KERNELS(, float)
VELTA_DCT1_KERNELS(, double)

}  // namespace velta
