// DCT-II of a length N divisible by 7 over one inner DCT-II of length N/7:
// the odd-radix scheme with the constants of radix 7.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix7Constants {
    static constexpr std::size_t p = 7;
    // Correctly rounded doubles; rounded to single precision each is the
    // correctly rounded single value.
    // a_k = |cos(2 pi k / 7)|, b_k = sin(2 pi k / 7), k = 1..3.
    static constexpr double a[3] = {0.6234898018587335, 0.2225209339563144, 0.9009688679024191};
    static constexpr double b[3] = {0.7818314824680298, 0.9749279121818236, 0.4338837391175581};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[3][3] = {
        {-3, -2, +1},
        {+1, -3, -2},
        {-2, +1, -3},
    };
    static constexpr int sine[3][3] = {
        {+2, +1, +3},
        {-1, +3, +2},
        {+3, -2, +1},
    };
};

template <class T>
using Dct2MixedRadix7 = OddRadixDct2<T, Radix7Constants>;

extern template class OddRadixDct2<float, Radix7Constants>;
extern template class OddRadixDct2<double, Radix7Constants>;

}  // namespace velta
