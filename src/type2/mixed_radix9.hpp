// DCT-II of a length N divisible by 9 over one inner DCT-II of length N/9:
// the odd-radix scheme with the constants of radix 9.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix9Constants {
    static constexpr std::size_t p = 9;
    // The double literals are used as they stand, some of them one unit in the
    // last place off the correctly rounded value; rounded to single precision each
    // is the correctly rounded single value.
    // a_k = |cos(2 pi k / 9)|, b_k = sin(2 pi k / 9), k = 1..4.
    static constexpr double a[4] = {0.766044443118978, 0.17364817766693041, 0.5, 0.9396926207859083};
    static constexpr double b[4] = {0.6427876096865393, 0.984807753012208, 0.8660254037844386, 0.3420201433256687};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[4][4] = {
        {-4, -3, +2, +1},
        {+1, -3, -4, +2},
        {-3, odd_radix_unit, -3, -3},
        {+2, -3, +1, -4},
    };
    static constexpr int sine[4][4] = {
        {+2, +3, +1, +4},
        {-3, 0, +3, +3},
        {+1, -3, -4, +2},
        {-4, +3, -2, +1},
    };
};

template <class T>
using Dct2MixedRadix9 = OddRadixDct2<T, Radix9Constants>;

extern template class OddRadixDct2<float, Radix9Constants>;
extern template class OddRadixDct2<double, Radix9Constants>;

}  // namespace velta
