/*
 * Fills the radix-6 table rows and builds the 36- and 216-point kernels from them, then defines
 * their float and double instantiations.
 */
#include "kernels/dct2_radix6.hpp"

#include "kernels/constants.hpp"
#include "trig_table.hpp"

namespace velta {

template <class T>
void fill_radix6_rows(std::size_t n, std::span<T> out) {
    constexpr T root3 = sqrt3<T>();
    const T twice_n = static_cast<T>(2 * n);
    auto row = [&](std::size_t j) { return out.data() + radix6::row_width * j; };
    // Row j: sincospi at (k f)/(2n), f = 2j+1, k = 1, 2, 3, 5; the products k f
    // are small integers, exact in either precision.
    auto rows_of = [&](std::size_t k, auto store) {
        // The lambda gives k(2j+1)/(2n), so the numerators run k, 3k, 5k, matching offset k and
        // step 2k: for n = 36, k = 5 and j = 1 it gives 15/72.
        sincospi_table<T>(
            n / 6, {.step = 2 * static_cast<std::int64_t>(k), .offset = static_cast<std::int64_t>(k), .denominator = 2 * n},
            [&](std::size_t j) { return static_cast<T>(k * (2 * j + 1)) / twice_n; }, store);
    };
    rows_of(1, [&](std::size_t j, SinCos<T> one) {
        row(j)[0] = one.cos;
        row(j)[1] = one.sin * root3;
    });
    rows_of(2, [&](std::size_t j, SinCos<T> two) {
        row(j)[2] = two.cos;
        row(j)[3] = two.sin * root3;
    });
    // For k = 3 only the cosine is stored.
    rows_of(3, [&](std::size_t j, SinCos<T> three) { row(j)[4] = three.cos; });
    rows_of(5, [&](std::size_t j, SinCos<T> five) {
        row(j)[5] = five.cos;
        row(j)[6] = -(five.sin * root3);
    });
}

template <class T>
Dct2Kernel36<T>::Dct2Kernel36() {
    // Six rows fill every slot but the last, and transform reads sin(pi/3) from that last slot.
    fill_radix6_rows<T>(36, std::span(state_).template first<kStateSize - 1>());
    state_[kStateSize - 1] = held_sin_pi_over_3<T>();
}

template <class T>
Dct2Kernel216<T>::Dct2Kernel216() : inner_(shared_instance<Dct2Kernel36<T>>()) {
    // The 216/6 = 36 rows fill the table, and the 36-point kernel comes shared from the cache.
    fill_radix6_rows<T>(216, rows_);
}

VELTA_RADIX6_DCT2_KERNELS(, float)
VELTA_RADIX6_DCT2_KERNELS(, double)

}  // namespace velta
