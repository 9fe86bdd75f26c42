// DST-VIII over one real-to-complex FFT of 8N - 4 per block: the block on the
// odd positions, mirrored and negated, x[N-1] halved at 2N - 1 and 6N - 3;
// only the odd bins are read, X[k] = -Im Y[2k+1] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

// Zeroes the first 8N - 4 samples of y and writes the extension of the block x (N samples) into them.
template <class T>
void fill_dst8_input(std::span<T> y, std::span<const T> x, std::size_t n);

struct Dst8Row : ReductionRow {
    static constexpr FftLength fft_length{8, -4};
    static constexpr LengthOne length_one{.halved = true, .scratch = 1};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y) {
        fill_dst8_input(y, x, x.size());
    }
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dst8ViaFft = RealFftReduction<T, Dst8Row>;

extern template class RealFftReduction<float, Dst8Row>;
extern template class RealFftReduction<double, Dst8Row>;

}  // namespace velta
