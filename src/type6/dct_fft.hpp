// DCT-VI over one real-to-complex FFT of 4N - 2 per block: the block on the odd
// positions 1, 3, ..., 2N - 1, mirrored onto L - 1, L - 3, ..., 2N + 1, so
// x[N-1] sits once, in the middle, at half weight; X[k] = Re Y[k] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dct6Row : ReductionRow {
    static constexpr FftLength fft_length{4, -2};
    static constexpr LengthOne length_one{.halved = true, .scratch = 0};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dct6ViaFft = RealFftReduction<T, Dct6Row>;

extern template class RealFftReduction<float, Dct6Row>;
extern template class RealFftReduction<double, Dct6Row>;

}  // namespace velta
