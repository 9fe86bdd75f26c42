// A table of complex factors held as the vector product reads them, and the
// products of a sequence by it, element by element, in vectors.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <utility>
#include <vector>

#include "complex.hpp"
#include "fft/engine_error.hpp"
#include "fft/lanes.hpp"
#include "fft/tables.hpp"

namespace velta::fft {

// Factors w[k] as (w.re, w.re) and (-w.im, w.im) (see Lanes::turned_by).
template <class T>
struct FactorTable {
    std::vector<Complex<T>> real_pairs;
    std::vector<Complex<T>> signed_imaginary;

    std::size_t size() const { return real_pairs.size(); }
};

// The table of `values`, or the allocation's error.
template <class T>
std::expected<FactorTable<T>, EngineError> make_factor_table(std::span<const Complex<T>> values) {
    auto real_pairs = allocate_table<Complex<T>>(values.size());
    if (!real_pairs) return std::unexpected(std::move(real_pairs.error()));
    auto signed_imaginary = allocate_table<Complex<T>>(values.size());
    if (!signed_imaginary) return std::unexpected(std::move(signed_imaginary.error()));
    for (std::size_t k = 0; k < values.size(); ++k) {
        (*real_pairs)[k] = {values[k].re, values[k].re};
        (*signed_imaginary)[k] = {-values[k].im, values[k].im};
    }
    return FactorTable<T>{std::move(*real_pairs), std::move(*signed_imaginary)};
}

// out[k] = a[k] w[k] for k < count, in vectors of L values and the rest one
// by one (a conjugated first, or the product after, as the flags ask); `out`
// is `a` or apart from it. Every product rounds as a * w of Complex<T> does.
template <bool ConjugateFirst, bool ConjugateAfter, class T, std::size_t L>
VELTA_FFT_INLINE void multiply_by_table(const Complex<T>* a, const FactorTable<T>& w, Complex<T>* out,
                                        std::size_t count) {
    using V = Lanes<T, L>;
    const Complex<T>* real_pairs = w.real_pairs.data();
    const Complex<T>* signed_imaginary = w.signed_imaginary.data();
    std::size_t k = 0;
    for (; k + L <= count; k += L) {
        V value = V::load(a + k);
        if constexpr (ConjugateFirst) value = value.conj();
        V product = value.turned_by(V::load(real_pairs + k), V::load(signed_imaginary + k));
        if constexpr (ConjugateAfter) product = product.conj();
        product.store(out + k);
    }
    for (; k < count; ++k) {
        Complex<T> value = a[k];
        if constexpr (ConjugateFirst) value = value.conj();
        Complex<T> product = value * Complex<T>{real_pairs[k].re, signed_imaginary[k].im};
        if constexpr (ConjugateAfter) product = product.conj();
        out[k] = product;
    }
}

}  // namespace velta::fft
