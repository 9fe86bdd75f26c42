/*
 * Builds each block's FFT input from the block and its mirror, then halves the odd bins' real
 * parts.
 */
#include "type8/dct_fft.hpp"

namespace velta {

template <class T>
void Dct8Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t last = y.size() - 1;
    // Even positions stay zero; with N = 2, x[1] lands at 3 and at last - 2.
    std::fill(y.begin(), y.end(), T(0));
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[2 * i + 1] = x[i];
        y[last - 2 * i] = x[i];
    }
}

template <class T>
void Dct8Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    read_bins<BinPart::Real>(bins, out, 1, 2, T(0.5));
}

template class RealFftReduction<float, Dct8Row>;
template class RealFftReduction<double, Dct8Row>;

}  // namespace velta
