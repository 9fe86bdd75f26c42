// DCT-II of a length N divisible by 13 over one inner DCT-II of length N/13:
// the odd-radix scheme with the constants of radix 13.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix13Constants {
    static constexpr std::size_t p = 13;
    // The double literals are used as they stand, some of them one unit in the
    // last place off the correctly rounded value; rounded to single precision each
    // is the correctly rounded single value.
    // a_k = |cos(2 pi k / 13)|, b_k = sin(2 pi k / 13), k = 1..6.
    static constexpr double a[6] = {0.8854560256532099, 0.5680647467311558, 0.12053668025532298, 0.35460488704253573, 0.7485107481711012, 0.970941817426052};
    static constexpr double b[6] = {0.46472317204376856, 0.8229838658936565, 0.992708874098054, 0.9350162426854148, 0.6631226582407952, 0.23931566428755777};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[6][6] = {
        {-6, -5, -4, +3, +2, +1},
        {+1, +3, -5, -6, -4, +2},
        {-5, +2, +1, -4, -6, +3},
        {+2, -6, +3, +1, -5, -4},
        {-4, +1, -6, +2, +3, -5},
        {+3, -4, +2, -5, +1, -6},
    };
    static constexpr int sine[6][6] = {
        {+3, +4, +2, +5, +1, +6},
        {-4, -1, +6, +2, +3, +5},
        {+2, -6, -3, -1, +5, +4},
        {-5, +2, +1, -4, -6, +3},
        {+1, -3, +5, +6, -4, +2},
        {-6, +5, -4, +3, -2, +1},
    };
};

template <class T>
using Dct2MixedRadix13 = OddRadixDct2<T, Radix13Constants>;

extern template class OddRadixDct2<float, Radix13Constants>;
extern template class OddRadixDct2<double, Radix13Constants>;

}  // namespace velta
