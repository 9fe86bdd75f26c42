// DCT-VIII over one real-to-complex FFT of 8N + 4 per block: the block on the
// odd positions 1, 3, ..., 2N - 1, mirrored onto L - 1, L - 3, ...; only the
// odd bins are read, X[k] = Re Y[2k+1] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dct8Row : ReductionRow {
    static constexpr FftLength fft_length{8, 4};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dct8ViaFft = RealFftReduction<T, Dct8Row>;

extern template class RealFftReduction<float, Dct8Row>;
extern template class RealFftReduction<double, Dct8Row>;

}  // namespace velta
