// DCT-III of a length N divisible by 9 over one inner DCT-III of length N/9:
// the odd-radix scheme with the constants of radix 9.
#pragma once

#include "type3/odd_radix.hpp"

namespace velta {

struct Dct3Radix9 {
    static constexpr std::size_t r = 9;
    // cos(a pi/9), sin(a pi/9), a = 1 .. 4, with the digits the scheme's
    // outputs are defined by: all but cos(pi/3) = 0.5 lie 1 to 23 units in the
    // last place from the correctly rounded values (0.9396926207859084,
    // 0.766044443118978, 0.17364817766693036, 0.3420201433256687,
    // 0.6427876096865394, 0.8660254037844386, 0.984807753012208), on purpose
    // (radix 3 holds the correctly rounded sin(pi/3)); their nearest singles
    // are the correctly rounded ones.
    static constexpr double cos[4] = {0.9396926207859083, 0.7660444431189778, 0.5, 0.17364817766692972};
    static constexpr double sin[4] = {0.3420201433256689, 0.6427876096865396, 0.8660254037844392, 0.9848077530122081};
    static constexpr const char* length_message = "DCT-III Mixed-Radix-9 inner DCT-III length must be N / 9";
};

template <class T>
using Dct3MixedRadix9 = Dct3OddRadix<T, Dct3Radix9>;

extern template class Dct3OddRadix<float, Dct3Radix9>;
extern template class Dct3OddRadix<double, Dct3Radix9>;

}  // namespace velta
