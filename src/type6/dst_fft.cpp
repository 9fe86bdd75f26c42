/*
 * Builds the DST-VI row for the real FFT reduction: fill writes the signed mirror, and read takes
 * alternating halved imaginary parts.
 */
#include "type6/dst_fft.hpp"

namespace velta {

template <class T>
void Dst6Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t n = x.size();
    y[0] = T(0);
    for (std::size_t i = 0; i < n; ++i) {
        // For example, N = 2 gives 0, -x1, -x0, x0, x1.
        y[n - i] = -x[i];
        y[n + 1 + i] = x[i];
    }
}

template <class T>
void Dst6Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = (k % 2 == 0 ? T(0.5) : T(-0.5)) * bins[k + 1].im;
}

template class RealFftReduction<float, Dst6Row>;
template class RealFftReduction<double, Dst6Row>;

}  // namespace velta
