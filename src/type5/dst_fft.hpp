// DST-V over one real-to-complex FFT of 2N + 1 per block: the odd extension
// (0, x, -x reversed); X[k] = -Im Y[k+1] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dst5Row : ReductionRow {
    static constexpr FftLength fft_length{2, 1};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dst5ViaFft = RealFftReduction<T, Dst5Row>;

extern template class RealFftReduction<float, Dst5Row>;
extern template class RealFftReduction<double, Dst5Row>;

}  // namespace velta
