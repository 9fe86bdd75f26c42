// A table of complex factors held as the vector product reads them, and the
// products of a sequence by it, element by element, in vectors.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "complex.hpp"
#include "fft/engine_error.hpp"
#include "fft/forward_transform.hpp"
#include "fft/lanes.hpp"
#include "fft/tables.hpp"

namespace velta::fft {

// Factors w[k] as (w.re, w.re) and (-w.im, w.im) (see Lanes::turned_by).
template <class T>
struct FactorTable {
    Table<Complex<T>> real_pairs;
    Table<Complex<T>> signed_imaginary;

    std::size_t size() const { return real_pairs.size(); }
};

// Each value held in the real pairs' storage, as `value` turns it into w,
// spread into its two forms: (w.re, w.re) there and (-w.im, w.im) in the
// signed imaginary parts.
template <class T, class Value>
void spread_into_forms(FactorTable<T>& table, Value value) {
    Complex<T>* real_pairs = table.real_pairs.data();
    Complex<T>* signed_imaginary = table.signed_imaginary.data();
    for (std::size_t k = 0; k < table.size(); ++k) {
        const Complex<T> w = value(real_pairs[k]);
        real_pairs[k] = {w.re, w.re};
        signed_imaginary[k] = {-w.im, w.im};
    }
}

// The table of `values`, whose storage becomes the real pairs, or the
// allocation's error.
template <class T>
std::expected<FactorTable<T>, EngineError> make_factor_table(Table<Complex<T>>&& values) {
    auto signed_imaginary = allocate_table<Complex<T>>(values.size());
    if (!signed_imaginary) return std::unexpected(std::move(signed_imaginary.error()));
    FactorTable<T> table{std::move(values), std::move(*signed_imaginary)};
    spread_into_forms(table, [](Complex<T> w) { return w; });
    return table;
}

// The table of the forward DFT of `values` by `plan` (of that length), in T's
// own precision, each bin then divided by `divisor` in double precision and
// rounded to T: the kernels of the prime-length algorithms, whose values are
// evaluated in double precision, rounded to T by the caller as it writes
// them, and need no plan of their own. The table's
// signed imaginary parts, not yet filled, serve the transform as scratch
// where they are long enough, and the transformed values become its real
// pairs: a kernel of 2^16 points in double takes 2 MB less.
template <class T>
std::expected<FactorTable<T>, EngineError> divided_factor_table(const ForwardTransform<T>& plan,
                                                                Table<Complex<T>>&& values, double divisor) {
    auto signed_imaginary = allocate_table<Complex<T>>(values.size());
    if (!signed_imaginary) return std::unexpected(std::move(signed_imaginary.error()));
    Table<Complex<T>> own_scratch;
    if (plan.scratch_length() > values.size()) {
        auto allocated = allocate_table<Complex<T>>(plan.scratch_length());
        if (!allocated) return std::unexpected(std::move(allocated.error()));
        own_scratch = std::move(*allocated);
    }
    Complex<T>* scratch = own_scratch.empty() ? signed_imaginary->data() : own_scratch.data();
    const double reciprocal = 1.0 / divisor;
    plan.run(values.data(), scratch);
    FactorTable<T> table{std::move(values), std::move(*signed_imaginary)};
    spread_into_forms(table, [reciprocal](Complex<T> w) {
        return Complex<T>{static_cast<T>(static_cast<double>(w.re) * reciprocal),
                          static_cast<T>(static_cast<double>(w.im) * reciprocal)};
    });
    return table;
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
