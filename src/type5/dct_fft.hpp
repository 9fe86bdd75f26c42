// DCT-V over one real-to-complex FFT of 2N - 1 per block: the even extension
// of odd period 2N - 1 around x0; X[k] = Re Y[k] / 2.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dct5Row : ReductionRow {
    static constexpr FftLength fft_length{2, -1};
    static constexpr LengthOne length_one{.halved = true, .scratch = 1};
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dct5ViaFft = RealFftReduction<T, Dct5Row>;

extern template class RealFftReduction<float, Dct5Row>;
extern template class RealFftReduction<double, Dct5Row>;

}  // namespace velta
