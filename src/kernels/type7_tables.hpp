// The tables of the DCT-VII and DST-VII kernels: f(j/M) for j = 1 ... Size,
// f the double-precision cospi or sinpi at the double nearest j/M, each value
// rounded once to T (single precision uses no trigonometry of its own here).
#pragma once

#include <array>
#include <cstddef>

namespace velta {

template <class T, std::size_t Size, class Function>
std::array<T, Size> trig_table(Function f, std::size_t period) {
    std::array<T, Size> table;
    for (std::size_t j = 1; j <= Size; ++j)
        table[j - 1] = static_cast<T>(f(static_cast<double>(j) / static_cast<double>(period)));
    return table;
}

}  // namespace velta
