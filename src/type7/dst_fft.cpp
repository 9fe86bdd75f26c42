#include "type7/dst_fft.hpp"

namespace velta {

// y[m] = -x[p(m)] and y[2N+1-m] = x[p(m)] for m = 1 ... N, with p(m) the odd
// inputs 1, 3, ... for m <= N/2 and then the even inputs falling to 0.
template <class T>
void Dst7Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t n = x.size();
    const std::size_t mirror = 2 * n + 1;
    y[0] = T(0);
    for (std::size_t m = 1; m <= n; ++m) {
        const std::size_t p = m <= n / 2 ? 2 * m - 1 : 2 * (n - m);
        y[m] = -x[p];
        y[mirror - m] = x[p];
    }
}

// X[k] = Im Y[2k+1] / 2 below (N+1)/2; above, bin 2k + 1 lies past N and is
// read through its conjugate mirror 2N - 2k.
template <class T>
void Dst7Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    const std::size_t n = out.size();
    const std::size_t rising = (n + 1) / 2;
    for (std::size_t k = 0; k < rising; ++k) out[k] = T(0.5) * bins[2 * k + 1].im;
    for (std::size_t k = rising; k < n; ++k) out[k] = T(-0.5) * bins[2 * n - 2 * k].im;
}

template class RealFftReduction<float, Dst7Row>;
template class RealFftReduction<double, Dst7Row>;

}  // namespace velta
