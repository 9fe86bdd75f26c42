// DCT-III of a length N divisible by 3 over one inner DCT-III of length N/3:
// the odd-radix scheme with the constants of radix 3.
#pragma once

#include "type3/odd_radix.hpp"

namespace velta {

struct Dct3Radix3 {
    static constexpr std::size_t r = 3;
    // cos(pi/3), sin(pi/3), correctly rounded.
    static constexpr double cos[1] = {0.5};
    static constexpr double sin[1] = {0.8660254037844386};
    static constexpr const char* length_message = "DCT-III Mixed-Radix-3 length DCTs must be third of DCT-III";
};

template <class T>
using Dct3MixedRadix3 = Dct3OddRadix<T, Dct3Radix3>;

extern template class Dct3OddRadix<float, Dct3Radix3>;
extern template class Dct3OddRadix<double, Dct3Radix3>;

}  // namespace velta
