// DST-VII over one real-to-complex FFT of 2N + 1 per block: y holds the odd
// inputs rising and the even ones falling, negated below the middle and
// mirrored above it, so that the odd bins 1, 3, ... up to N and, through
// their conjugate mirrors, the even bins down from N give the outputs.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dst7Row : ReductionRow {
    static constexpr FftLength fft_length{2, 1};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dst7ViaFft = RealFftReduction<T, Dst7Row>;

extern template class RealFftReduction<float, Dst7Row>;
extern template class RealFftReduction<double, Dst7Row>;

}  // namespace velta
