// DST-VI over one real-to-complex FFT of 2N + 1 per block: the block runs
// upwards from N + 1 and, negated, downwards from N; X[k] = ±Im Y[k+1] / 2,
// the sign alternating from + at k = 0.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dst6Row : ReductionRow {
    static constexpr FftLength fft_length{2, 1};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dst6ViaFft = RealFftReduction<T, Dst6Row>;

extern template class RealFftReduction<float, Dst6Row>;
extern template class RealFftReduction<double, Dst6Row>;

}  // namespace velta
