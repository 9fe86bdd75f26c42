/*
 * Supplies the DCT-I steps that RealFftReduction calls: fill lays out the even extension, and read
 * keeps the real part of each output bin.
 */
#include "type1/fft.hpp"

namespace velta {

template <class T>
void Dct1Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t n = x.size();
    std::copy(x.begin(), x.end(), y.begin());
    // For N = 3, y of four samples becomes (x0, x1, x2, x1).
    for (std::size_t i = 1; i + 1 < n; ++i) y[y.size() - i] = x[i];
}

template <class T>
void Dct1Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = bins[k].re;
}

template class RealFftReduction<float, Dct1Row>;
template class RealFftReduction<double, Dct1Row>;

}  // namespace velta
