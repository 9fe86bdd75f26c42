// Turns between N real samples and complex DFT data, multiplying by a twiddle
// table the caller owns: the shared step of the FFT-based type-II and type-III
// transforms. Stateless; every operation takes (source, twiddles, destination).
#pragma once

#include <memory>
#include <span>

#include "complex.hpp"

namespace velta {

template <class T>
class SpectrumMultiplier {
public:
    // y[k] = Re(w[k] X[k]) for k <= N/2 and y[N-k] = Re(w[N-k] conj X[k]), N = y.size():
    // the N outputs from the N/2 + 1 bins of a real-to-complex FFT.
    void spectrum_to_real(std::span<const Complex<T>> complex_input, std::span<const Complex<T>> twiddles,
                          std::span<T> output) const;
    // y[len(y) - 1 - k] = Re(X[k] w[k]) for every k the three spans share.
    void spectrum_to_real_reversed(std::span<const Complex<T>> complex_input, std::span<const Complex<T>> twiddles,
                                   std::span<T> output) const;
    // Z[0] = x[0]/2, Z[k] = (x[k] + i x[n-k]) w[k] / 2.
    void real_to_spectrum(std::span<const T> input, std::span<const Complex<T>> twiddles,
                          std::span<Complex<T>> output) const;
    // Z[0] = x[n-1]/2, Z[k] = (x[n-1-k] + i x[k-1]) w[k] / 2.
    void reversed_real_to_spectrum(std::span<const T> input, std::span<const Complex<T>> twiddles,
                                   std::span<Complex<T>> output) const;
};

template <class T>
using SpectrumMultiplierHandle = std::shared_ptr<const SpectrumMultiplier<T>>;

// The multiplier an FFT-based executor holds: a new instance in double
// precision, the one process-wide instance in single precision.
template <class T>
SpectrumMultiplierHandle<T> acquire_spectrum_multiplier();

extern template class SpectrumMultiplier<float>;
extern template class SpectrumMultiplier<double>;
extern template SpectrumMultiplierHandle<float> acquire_spectrum_multiplier<float>();
extern template SpectrumMultiplierHandle<double> acquire_spectrum_multiplier<double>();

}  // namespace velta
