// DST-I over one real-to-complex FFT of 2N + 2 per block: the odd extension
// (0, x, 0, -x reversed); X[k] = -Im Y[k+1] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dst1Row : ReductionRow {
    static constexpr FftLength fft_length{2, 2};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dst1ViaFft = RealFftReduction<T, Dst1Row>;

extern template class RealFftReduction<float, Dst1Row>;
extern template class RealFftReduction<double, Dst1Row>;

}  // namespace velta
