/*
 * Implements the four twiddle products between real samples and complex DFT bins, each a single
 * stateless pass. Two fold N real samples into halved complex values through one helper that reads
 * the input forwards or backwards. The other two turn complex bins back into real outputs, one in
 * order and one reversed. The folds assert only that input and output are non-empty and otherwise
 * stop at the shortest span. spectrum_to_real asserts all its sizes before it writes.
 * spectrum_to_real_reversed stops at the shortest span without asserting anything.
 */
#include "spectrum_mul.hpp"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "error.hpp"

namespace velta {
namespace {

// The halving is a product with one half in the sample type, applied to each finished component.
template <class T>
constexpr T one_half = T(0.5);

// Z[0] = v(0)/2, Z[k] = (v(k) + i v(n-k)) w[k] / 2, where v(j) is sample j of
// the input read forwards or backwards.
template <class T, class Sample>
void halved_spectrum(std::span<const T> input, Sample v, std::span<const Complex<T>> twiddles,
                     std::span<Complex<T>> output) {
    // Both spans need at least one element, since output[0] and v(0) are touched before any length
    // is compared.
    if (input.empty() || output.empty())
        assertion_failed("index out of bounds: the len is 0 but the index is 0");
    const std::size_t n = input.size();
    const T half = one_half<T>;
    output[0] = {v(0) * half, T(0)};
    // Each k below count reads twiddle k and writes bin k, and v(n - k) stays in range because k <
    // n; for n = 4 with long enough spans, k runs 1..3 and pairs samples (1,3), (2,2), (3,1).
    const std::size_t count = std::min({n, twiddles.size(), output.size()});
    for (std::size_t k = 1; k < count; ++k) {
        const Complex<T> w = twiddles[k];
        const T a = v(k);
        const T b = v(n - k);
        // The complex product (a + i b)(w.re + i w.im), written out as its real and imaginary
        // parts.
        output[k] = {(a * w.re - b * w.im) * half, (a * w.im + b * w.re) * half};
    }
}

}  // namespace

template <class T>
void SpectrumMultiplier<T>::spectrum_to_real(std::span<const Complex<T>> complex_input,
                                             std::span<const Complex<T>> twiddles, std::span<T> output) const {
    const std::size_t len = output.size();
    const std::size_t half = len / 2 + 1;
    // All three checks run before the empty case below, so even len 0 still needs a non-empty
    // complex_input.
    if (twiddles.size() < len) assertion_failed("assertion failed: twiddles.len() >= len");
    if (complex_input.empty()) assertion_failed("assertion failed: !complex_input.is_empty()");
    if (complex_input.size() < half) assertion_failed("assertion failed: complex_input.len() >= half");
    // No output to write: an empty destination is left as it is.
    if (len == 0) return;

    const auto& x = complex_input;
    const auto& w = twiddles;
    // Bin 0 uses only the real parts of w[0] and X[0].
    output[0] = w[0].re * x[0].re;
    std::size_t k = 1;
    // Each pass fills the pair k and len - k from bin k, and the loop stops at k = ceil(len/2);
    // for len = 4 it writes outputs 0, 1 and 3 and leaves k = 2, and for len = 5 it writes 0, 1,
    // 4, 2, 3 and k ends at 3.
    for (; 2 * k < len; ++k) {
        output[k] = w[k].re * x[k].re - w[k].im * x[k].im;
        output[len - k] = w[len - k].re * x[k].re + w[len - k].im * x[k].im;
    }
    // Only an even length has a middle output, len/2, which takes the conjugate form from bin
    // len/2, the last of the half bins.
    if (len % 2 == 0) output[k] = w[k].re * x[k].re + w[k].im * x[k].im;
}

template <class T>
void SpectrumMultiplier<T>::spectrum_to_real_reversed(std::span<const Complex<T>> complex_input,
                                                      std::span<const Complex<T>> twiddles,
                                                      std::span<T> output) const {
    const std::size_t count = std::min({complex_input.size(), twiddles.size(), output.size()});
    // An empty output gives count 0, so the wrapped-around value of last is never used as an
    // index.
    const std::size_t last = output.size() - 1;
    for (std::size_t k = 0; k < count; ++k)
        output[last - k] = complex_input[k].re * twiddles[k].re - complex_input[k].im * twiddles[k].im;
}

template <class T>
void SpectrumMultiplier<T>::real_to_spectrum(std::span<const T> input, std::span<const Complex<T>> twiddles,
                                             std::span<Complex<T>> output) const {
    halved_spectrum(input, [input](std::size_t j) { return input[j]; }, twiddles, output);
}

template <class T>
void SpectrumMultiplier<T>::reversed_real_to_spectrum(std::span<const T> input, std::span<const Complex<T>> twiddles,
                                                      std::span<Complex<T>> output) const {
    // Reading input[n-1-j] makes v(n-k) equal input[k-1], which is the index form given in the
    // header.
    halved_spectrum(input, [input](std::size_t j) { return input[input.size() - 1 - j]; }, twiddles, output);
}

template <class T>
SpectrumMultiplierHandle<T> acquire_spectrum_multiplier() {
    // Only float shares one instance; every other T gets a fresh object on each call.
    if constexpr (std::is_same_v<T, float>) {
        // One instance for the process, built on first use (thread-safe static initialisation).
        static const SpectrumMultiplierHandle<float> shared = std::make_shared<const SpectrumMultiplier<float>>();
        return shared;
    } else {
        return std::make_shared<const SpectrumMultiplier<T>>();
    }
}

// Explicit instantiations that match the header's extern declarations, so only this unit compiles
// the definitions.
template class SpectrumMultiplier<float>;
template class SpectrumMultiplier<double>;
template SpectrumMultiplierHandle<float> acquire_spectrum_multiplier<float>();
template SpectrumMultiplierHandle<double> acquire_spectrum_multiplier<double>();

}  // namespace velta
