// How a batch buffer divides into the blocks of one transform.
#pragma once

#include <cstddef>
#include <optional>

namespace velta::fft {

// The number of whole blocks of n >= 1 values in `size` values, or nothing
// when a part of a block is left over. A single block, the usual call, is
// told apart without a 64-bit division.
inline std::optional<std::size_t> whole_blocks(std::size_t size, std::size_t n) {
    if (size == n) return 1;
    if (size % n != 0) return std::nullopt;
    return size / n;
}

}  // namespace velta::fft
