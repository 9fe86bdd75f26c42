// The sign of the exponent of a complex DFT.
#pragma once

#include <cstdint>

namespace velta::fft {

// Forward: X[k] = sum_j x[j] e^(-2 pi i jk/n); Inverse: the same with +2 pi i.
// Neither normalises.
enum class Direction : std::uint8_t {
    Forward = 0,
    Inverse = 1,
};

}  // namespace velta::fft
