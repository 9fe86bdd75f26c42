// DCT-II of a length N divisible by 3 over one inner DCT-II of length N/3:
// the odd-radix scheme with the constants of radix 3.
#pragma once

#include "type2/odd_radix.hpp"

namespace velta {

struct Radix3Constants {
    static constexpr std::size_t p = 3;
    // Correctly rounded doubles; rounded to single precision each is the
    // correctly rounded single value.
    // a_k = |cos(2 pi k / 3)|, b_k = sin(2 pi k / 3), k = 1..1.
    static constexpr double a[1] = {0.5};
    static constexpr double b[1] = {0.8660254037844386};
    // Factor of pair q (columns) in combination m (rows).
    static constexpr int cosine[1][1] = {
        {-1},
    };
    static constexpr int sine[1][1] = {
        {+1},
    };
};

template <class T>
using Dct2MixedRadix3q = OddRadixDct2<T, Radix3Constants>;

extern template class OddRadixDct2<float, Radix3Constants>;
extern template class OddRadixDct2<double, Radix3Constants>;

}  // namespace velta
