/*
 * Builds the DCT-VI row for the real FFT reduction: fill places and mirrors the block on odd
 * positions, and read halves the real parts.
 */
#include "type6/dct_fft.hpp"

namespace velta {

template <class T>
void Dct6Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t n = x.size();
    const std::size_t last = y.size() - 1;
    // Zeroing first leaves every even position empty. For example, N = 3 and L = 10 give 0 x0 0 x1
    // 0 x2 0 x1 0 x0.
    std::fill(y.begin(), y.end(), T(0));
    for (std::size_t i = 0; i < n; ++i) y[2 * i + 1] = x[i];
    for (std::size_t i = 0; i + 1 < n; ++i) y[last - 2 * i] = x[i];
}

template <class T>
void Dct6Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    read_bins<BinPart::Real>(bins, out, 0, 1, T(0.5));
}

template class RealFftReduction<float, Dct6Row>;
template class RealFftReduction<double, Dct6Row>;

}  // namespace velta
