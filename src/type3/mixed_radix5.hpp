// DCT-III of a length N divisible by 5 over one inner DCT-III of length N/5:
// the odd-radix scheme with the constants of radix 5.
#pragma once

#include "type3/odd_radix.hpp"

namespace velta {

struct Dct3Radix5 {
    static constexpr std::size_t r = 5;
    // cos(a pi/5), sin(a pi/5), a = 1, 2, with the digits the scheme's outputs
    // are defined by: 1 to 4 units in the last place from the correctly
    // rounded values (0.8090169943749475, 0.30901699437494745,
    // 0.5877852522924731, 0.9510565162951535), on purpose; their nearest
    // singles are the correctly rounded ones.
    static constexpr double cos[2] = {0.8090169943749473, 0.30901699437494723};
    static constexpr double sin[2] = {0.5877852522924732, 0.9510565162951536};
    static constexpr const char* length_message = "DCT-III Mixed-Radix-5 inner DCT-III length must be N / 5";
};

template <class T>
using Dct3MixedRadix5 = Dct3OddRadix<T, Dct3Radix5>;

extern template class Dct3OddRadix<float, Dct3Radix5>;
extern template class Dct3OddRadix<double, Dct3Radix5>;

}  // namespace velta
