#include "fft/real_fft.hpp"

#include <new>
#include <utility>

#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "util.hpp"

namespace velta::fft {

template <class T>
RealToComplexFft<T>::RealToComplexFft(std::size_t n, TransformPointer<T> inner, std::vector<Complex<T>> twiddles)
    : n_(n),
      inner_(std::move(inner)),
      twiddles_(std::move(twiddles)),
      // Odd n runs the full complex transform on a copy of the input in scratch.
      scratch_length_(inner_->scratch_length() + (n % 2 == 0 ? 0 : n)) {}

template <class T>
std::expected<std::shared_ptr<const RealToComplexFft<T>>, EngineError> RealToComplexFft<T>::create(std::size_t n) {
    if (n == 0) return std::unexpected(EngineError::zero_sized());
    const bool even = n % 2 == 0;
    auto inner = plan_forward<T>(even ? n / 2 : n);
    if (!inner) return std::unexpected(std::move(inner.error()));
    if (!even && !checked_add(n, (*inner)->scratch_length())) return std::unexpected(EngineError::too_big(n));
    auto twiddles = allocate_table<Complex<T>>(even ? n / 4 + 1 : 0);
    if (!twiddles) return std::unexpected(std::move(twiddles.error()));
    for (std::size_t k = 0; k < twiddles->size(); ++k) (*twiddles)[k] = root_of_unity<T>(k, n);
    try {
        return std::make_shared<const RealToComplexFft>(n, std::move(*inner), std::move(*twiddles));
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(RealToComplexFft)));
    }
}

template <class T>
Outcome RealToComplexFft<T>::execute(std::span<T> input, std::span<Complex<T>> output) const {
    auto scratch = allocate_table<Complex<T>>(complex_scratch_length());
    if (!scratch) return std::unexpected(std::move(scratch.error()));
    return execute_with_scratch(input, output, *scratch);
}

template <class T>
Outcome RealToComplexFft<T>::execute_with_scratch(std::span<T> input, std::span<Complex<T>> output,
                                                  std::span<Complex<T>> scratch) const {
    const std::size_t bins = complex_length();
    if (input.empty() || output.empty()) return std::unexpected(EngineError::zero_sized());
    if (input.size() % n_ != 0) return std::unexpected(EngineError::size_multiplier(input.size(), n_));
    if (output.size() % bins != 0) return std::unexpected(EngineError::size_multiplier(output.size(), bins));
    const std::size_t transforms = input.size() / n_;
    if (output.size() / bins != transforms)
        return std::unexpected(EngineError::samples_mismatch(transforms, output.size() / bins));
    if (scratch.size() < scratch_length_)
        return std::unexpected(EngineError::scratch_too_small(scratch_length_, scratch.size()));
    for (std::size_t t = 0; t < transforms; ++t) {
        const T* block = input.data() + t * n_;
        Complex<T>* spectrum = output.data() + t * bins;
        if (n_ % 2 == 0)
            transform_even(block, spectrum, scratch.data());
        else
            transform_odd(block, spectrum, scratch.data());
    }
    return {};
}

// The samples taken in pairs are n/2 complex values z[j] = x[2j] + i x[2j+1];
// their DFT Z splits into the DFTs of the even and the odd samples,
// E[k] = (Z[k] + conj Z[h-k]) / 2 and O[k] = (Z[k] - conj Z[h-k]) / 2i, and
// X[k] = E[k] + e^(-2 pi i k/n) O[k], X[h-k] = conj(E[k] - e^(-2 pi i k/n) O[k]).
template <class T>
void RealToComplexFft<T>::transform_even(const T* input, Complex<T>* output, Complex<T>* scratch) const {
    const std::size_t h = n_ / 2;
    for (std::size_t j = 0; j < h; ++j) output[j] = {input[2 * j], input[2 * j + 1]};
    inner_->run(output, scratch);

    const Complex<T> z0 = output[0];
    const T half = T(0.5);
    for (std::size_t k = 1; 2 * k <= h; ++k) {
        const Complex<T> a = output[k];
        const Complex<T> b = output[h - k].conj();
        const Complex<T> even = (a + b) * half;
        const Complex<T> difference = (a - b) * half;
        // Dividing by i turns (re, im) into (im, -re).
        const Complex<T> odd = Complex<T>{difference.im, -difference.re} * twiddles_[k];
        // For k = h/2 both land in one bin: the direct form is written last.
        output[h - k] = (even - odd).conj();
        output[k] = even + odd;
    }
    output[0] = {z0.re + z0.im, T(0)};
    output[h] = {z0.re - z0.im, T(0)};
}

template <class T>
void RealToComplexFft<T>::transform_odd(const T* input, Complex<T>* output, Complex<T>* scratch) const {
    Complex<T>* values = scratch;
    for (std::size_t j = 0; j < n_; ++j) values[j] = {input[j], T(0)};
    inner_->run(values, scratch + n_);
    for (std::size_t k = 0; k <= n_ / 2; ++k) output[k] = values[k];
    // The sum of real samples is real; only rounding could say otherwise.
    output[0].im = T(0);
}

template class RealToComplexFft<float>;
template class RealToComplexFft<double>;

}  // namespace velta::fft
