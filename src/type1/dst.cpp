/*
 * Supplies the DST-I steps that RealFftReduction calls: fill lays out the odd extension, and read
 * takes the scaled imaginary bins.
 */
#include "type1/dst.hpp"

namespace velta {

template <class T>
void Dst1Row::fill(std::span<const T> x, std::span<T> y) {
    const std::size_t n = x.size();
    const std::size_t last = y.size() - 1;
    y[0] = T(0);
    y[n + 1] = T(0);
    for (std::size_t i = 0; i < n; ++i) {
        y[i + 1] = x[i];
        // For N = 2, y of six samples becomes (0, x0, x1, 0, -x1, -x0).
        y[last - i] = -x[i];
    }
}

template <class T>
void Dst1Row::read(std::span<const Complex<T>> bins, std::span<T> out) {
    read_bins<BinPart::Imaginary>(bins, out, 1, 1, T(-0.5));
}

template class RealFftReduction<float, Dst1Row>;
template class RealFftReduction<double, Dst1Row>;

}  // namespace velta
