/*
 * Builds each block's FFT input from the block on odd positions with a negated mirror and the last
 * sample halved, then reads negated halved imaginary parts of odd bins.
 */
#include "type8/dst_fft.hpp"

namespace velta {

template <class T>
void fill_dst8_input(std::span<T> y, std::span<const T> x, std::size_t n) {
    const std::size_t length = 8 * n - 4;
    const std::size_t last = length - 1;
    std::fill(y.begin(), y.begin() + length, T(0));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        y[2 * i + 1] = x[i];
        y[last - 2 * i] = -x[i];
    }
    const T half_last = T(0.5) * x[n - 1];
    // For n = 2 (length 12), x[0] goes to 1 and -x[0] to 11, and half of x[1] to 3 with its
    // negation at 9.
    y[2 * n - 1] = half_last;
    y[6 * n - 3] = -half_last;
}

template <class T>
void Dst8Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    read_bins<BinPart::Imaginary>(bins, out, 1, 2, T(-0.5));
}

template void fill_dst8_input<float>(std::span<float>, std::span<const float>, std::size_t);
template void fill_dst8_input<double>(std::span<double>, std::span<const double>, std::size_t);
template class RealFftReduction<float, Dst8Row>;
template class RealFftReduction<double, Dst8Row>;

}  // namespace velta
