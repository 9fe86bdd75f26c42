// DCT-VII over one real-to-complex FFT of 4N - 2 per block: y is the block
// (x0 halved) followed by N - 1 zeros and then its negative, antiperiodic over
// 2N - 1, so each odd bin is twice an output: X[k] = Re Y[2k+1] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

// Zeroes the first 4N - 2 samples of y and writes the extension of the block x (N samples) into them.
template <class T>
void fill_dct7_input(std::span<T> y, std::span<const T> x, std::size_t n);

struct Dct7Row : ReductionRow {
    static constexpr FftLength fft_length{4, -2};
    static constexpr LengthOne length_one{.halved = true, .scratch = 0};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y) {
        fill_dct7_input(y, x, x.size());
    }
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dct7ViaFft = RealFftReduction<T, Dct7Row>;

extern template class RealFftReduction<float, Dct7Row>;
extern template class RealFftReduction<double, Dct7Row>;

}  // namespace velta
