/*
 * Builds the DCT-V row for the real FFT reduction: fill writes the even extension and read halves
 * the real parts of the bins.
 */
#include "type5/dct_fft.hpp"

namespace velta {

template <class T>
void Dct5Row::fill(std::span<const T> x, std::span<T> y) {
    // For example, N = 3 with period 5 gives x0, x1, x2, x2, x1. x0 is written once and every
    // other input is written twice.
    const std::size_t period = y.size();
    y[0] = x[0];
    for (std::size_t i = 1; i < x.size(); ++i) {
        y[i] = x[i];
        y[period - i] = x[i];
    }
}

template <class T>
void Dct5Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    read_bins<BinPart::Real>(bins, out, 0, 1, T(0.5));
}

template class RealFftReduction<float, Dct5Row>;
template class RealFftReduction<double, Dct5Row>;

}  // namespace velta
