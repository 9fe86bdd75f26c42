// DCT-II of a length N divisible by 5 over one inner DCT-II of length N/5:
// the odd-radix scheme with the constants of radix 5.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix5Constants {
    static constexpr std::size_t p = 5;
    // Correctly rounded doubles; rounded to single precision each is the
    // correctly rounded single value.
    // a_k = |cos(2 pi k / 5)|, b_k = sin(2 pi k / 5), k = 1..2.
    static constexpr double a[2] = {0.30901699437494745, 0.8090169943749475};
    static constexpr double b[2] = {0.9510565162951535, 0.5877852522924731};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[2][2] = {
        {-2, +1},
        {+1, -2},
    };
    static constexpr int sine[2][2] = {
        {+1, +2},
        {-2, +1},
    };
};

template <class T>
using Dct2MixedRadix5 = OddRadixDct2<T, Radix5Constants>;

extern template class OddRadixDct2<float, Radix5Constants>;
extern template class OddRadixDct2<double, Radix5Constants>;

}  // namespace velta
