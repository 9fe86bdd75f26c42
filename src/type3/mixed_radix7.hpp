// DCT-III of a length N divisible by 7 over one inner DCT-III of length N/7:
// the odd-radix scheme with the constants of radix 7.
#pragma once

#include "type3/odd_radix.hpp"

namespace velta {

struct Dct3Radix7 {
    static constexpr std::size_t r = 7;
    // cos(a pi/7), sin(a pi/7), a = 1, 2, 3, with the digits the scheme's
    // outputs are defined by: 1 to 11 units in the last place from the
    // correctly rounded values (0.9009688679024191, 0.6234898018587335,
    // 0.2225209339563144, 0.4338837391175581, 0.7818314824680298,
    // 0.9749279121818236), on purpose; their nearest singles are the
    // correctly rounded ones.
    static constexpr double cos[3] = {0.900968867902419, 0.6234898018587334, 0.2225209339563141};
    static constexpr double sin[3] = {0.43388373911755823, 0.7818314824680299, 0.9749279121818237};
    static constexpr const char* length_message = "DCT-III Mixed-Radix-7 inner DCT-III length must be N / 7";
};

template <class T>
using Dct3MixedRadix7 = Dct3OddRadix<T, Dct3Radix7>;

extern template class Dct3OddRadix<float, Dct3Radix7>;
extern template class Dct3OddRadix<double, Dct3Radix7>;

}  // namespace velta
