/*
 * Builds the DCT-VII row for the real FFT reduction. fill_dct7_input writes the antiperiodic
 * extension and read takes the odd bins. The explicit instantiations below supply the fill
 * declared in the header.
 */
#include "type7/dct_fft.hpp"

namespace velta {

template <class T>
void fill_dct7_input(std::span<T> y, std::span<const T> x, std::size_t n) {
    const std::size_t length = 4 * n - 2;
    const std::size_t half_period = 2 * n - 1;
    std::fill(y.begin(), y.begin() + length, T(0));
    y[0] = x[0] * T(0.5);
    for (std::size_t i = 1; i < n; ++i) y[i] = x[i];
    // This loop reads y after the halving, so y[2N-1] is -x0/2. For example, N = 2 gives x0/2, x1,
    // 0, -x0/2, -x1, 0.
    for (std::size_t i = 0; i < n; ++i) y[half_period + i] = -y[i];
}

template <class T>
void Dct7Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    // This takes the real parts of bins 1, 3, 5, ..., halved.
    read_bins<BinPart::Real>(bins, out, 1, 2, T(0.5));
}

template void fill_dct7_input<float>(std::span<float>, std::span<const float>, std::size_t);
template void fill_dct7_input<double>(std::span<double>, std::span<const double>, std::size_t);
template class RealFftReduction<float, Dct7Row>;
template class RealFftReduction<double, Dct7Row>;

}  // namespace velta
