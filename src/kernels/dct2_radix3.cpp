/*
 * Fills the radix-3 twiddle rows and builds the 27-, 81- and 243-point kernels from them, then
 * defines their float and double instantiations.
 */
#include "kernels/dct2_radix3.hpp"

#include "kernels/constants.hpp"
#include "trig_table.hpp"

namespace velta {

template <class T>
void fill_radix3_rows(std::size_t n, std::span<T> out) {
    constexpr T root3 = sqrt3<T>();
    const T twice_n = static_cast<T>(2 * n);
    // For n = 27, n/3 = 9 rows fill the 36-value table.
    auto row = [&](std::size_t m) { return out.data() + radix3::row_width * m; };
    // Row m: sincospi at f/(2n) and (f + f)/(2n), f = 2m+1.
    sincospi_table<T>(
        n / 3, {.step = 2, .offset = 1, .denominator = 2 * n},
        [&](std::size_t m) { return static_cast<T>(2 * m + 1) / twice_n; },
        [&](std::size_t m, SinCos<T> once) {
            row(m)[0] = once.cos;
            row(m)[1] = once.sin * root3;
        });
    sincospi_table<T>(
        n / 3, {.step = 4, .offset = 2, .denominator = 2 * n},
        [&](std::size_t m) {
            // Forms 2f as f + f, which gives the single-precision fraction the header describes.
            const T f = static_cast<T>(2 * m + 1);
            return (f + f) / twice_n;
        },
        [&](std::size_t m, SinCos<T> twice) {
            row(m)[2] = twice.cos;
            row(m)[3] = -(twice.sin * root3);
        });
}

void fill_dct2_kernel27_twiddles(std::span<double, 36> out) { fill_radix3_rows<double>(27, out); }

template <class T>
Dct2Kernel27<T>::Dct2Kernel27() {
    fill_radix3_rows<T>(27, rows_);
}

template <class T>
Dct2Kernel81<T>::Dct2Kernel81() {
    // The first 36 values are the 27-point rows its inner transforms read; the 108 after them are
    // 81/3 = 27 rows for its own step.
    fill_radix3_rows<T>(27, std::span(rows_).template first<36>());
    fill_radix3_rows<T>(81, std::span(rows_).template subspan<36>());
}

template <class T>
Dct2Kernel243<T>::Dct2Kernel243() : inner_(shared_instance<Dct2Kernel81<T>>()) {
    // The 243/3 = 81 rows fill all 324 values, while the 81-point rows stay in the shared inner
    // kernel.
    fill_radix3_rows<T>(243, rows_);
}

VELTA_RADIX3_DCT2_KERNELS(, float)
VELTA_RADIX3_DCT2_KERNELS(, double)

}  // namespace velta
