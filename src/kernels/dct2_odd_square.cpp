/*
 * Fills the tangent and cosine tables of the 25- and 49-point kernels, then defines their
 * instantiations.
 */
#include "kernels/dct2_odd_square.hpp"

#include "trigonometry.hpp"

namespace velta {

template <class T, std::size_t P>
void fill_odd_square_tables(std::span<T, 2 * odd_square::table_size<P>()> out) {
    constexpr std::size_t c = (P - 1) / 2;
    constexpr std::size_t cosines = odd_square::table_size<P>();
    std::size_t i = 0;
    // Entries go by t, then e from c down to 1, then both arguments: for P = 5, 4 x 2 x 2 = 16
    // tangents, with cosines at 16..31.
    for (std::size_t t = 1; t < P; ++t) {
        for (std::size_t e = c; e >= 1; --e) {
            for (bool second : {false, true}) {
                // T(a) / T(N) is the value of T nearest a/N: both are exact.
                const T x = static_cast<T>(odd_square::row_argument<P>(t, e, second)) / static_cast<T>(P * P);
                out[i] = tanpi(x);
                out[cosines + i] = cospi(x);
                ++i;
            }
        }
    }
}

VELTA_ODD_SQUARE_DCT2_KERNELS(, float)
VELTA_ODD_SQUARE_DCT2_KERNELS(, double)

}  // namespace velta
