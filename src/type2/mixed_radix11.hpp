// DCT-II of a length N divisible by 11 over one inner DCT-II of length N/11:
// the odd-radix scheme with the constants of radix 11.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix11Constants {
    static constexpr std::size_t p = 11;
    // The double literals are used as they stand, some of them one unit in the
    // last place off the correctly rounded value; rounded to single precision each
    // is the correctly rounded single value.
    // a_k = |cos(2 pi k / 11)|, b_k = sin(2 pi k / 11), k = 1..5.
    static constexpr double a[5] = {0.8412535328311812, 0.4154150130018864, 0.142314838273285, 0.6548607339452851, 0.9594929736144974};
    static constexpr double b[5] = {0.5406408174555976, 0.9096319953545183, 0.9898214418809327, 0.7557495743542583, 0.2817325568414297};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[5][5] = {
        {-5, -4, -3, +2, +1},
        {+1, -3, -5, -4, +2},
        {-4, +1, +2, -5, -3},
        {+2, -5, +1, -3, -4},
        {-3, +2, -4, +1, -5},
    };
    static constexpr int sine[5][5] = {
        {+3, +2, +4, +1, +5},
        {-2, -5, +1, +3, +4},
        {+4, -1, -2, +5, +3},
        {-1, +3, -5, -4, +2},
        {+5, -4, +3, -2, +1},
    };
};

template <class T>
using Dct2MixedRadix11 = OddRadixDct2<T, Radix11Constants>;

extern template class OddRadixDct2<float, Radix11Constants>;
extern template class OddRadixDct2<double, Radix11Constants>;

}  // namespace velta
