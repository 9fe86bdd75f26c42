// DCT-I of every length from 2 over one real-to-complex FFT of 2N - 2 per
// block: the even extension of period 2N - 2 (the two ends not repeated),
// whose real bins 0 ... N-1 are the outputs.
#pragma once

#include "real_fft_reduction.hpp"

namespace velta {

struct Dct1Row : ReductionRow {
    static constexpr FftLength fft_length{2, -2};
    // At N < 2 the FFT length would wrap; the DCT-I has no shorter form.
    static constexpr std::size_t minimum_length = 2;
    static DctError too_short() { return DctError::minimum_points(2, "DCT-I"); }
    template <class T>
    static void fill(std::span<const T> x, std::span<T> y);
    template <class T>
    static void read(std::span<const Complex<T>> bins, std::span<T> out);
};

template <class T>
using Dct1ViaFft = RealFftReduction<T, Dct1Row>;

extern template class RealFftReduction<float, Dct1Row>;
extern template class RealFftReduction<double, Dct1Row>;

}  // namespace velta
