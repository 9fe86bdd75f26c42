#include "mixed_radix6.hpp"

#include <type_traits>

#include "trigonometry.hpp"
#include "type2/assert_equal.hpp"
#include "util.hpp"

namespace velta {
namespace {

// The double nearest sqrt(3).
constexpr double sqrt3 = 1.7320508075688772;

// Single precision runs the whole row in single precision: f, 2N, the
// numerators and the quotients.
template <class T>
Radix6Twiddles<T> twiddle_row(std::size_t i, std::size_t n) {
    const T f = static_cast<T>(2 * i + 1);
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    const T root3 = static_cast<T>(sqrt3);
    const SinCos<T> one = sincospi(T(f / two_n));
    const SinCos<T> two = sincospi(T((f + f) / two_n));
    const SinCos<T> three = sincospi(T((f * T(3)) / two_n));
    const SinCos<T> five = sincospi(T((f * T(5)) / two_n));
    return {one.cos, one.sin * root3, two.cos, two.sin * root3, three.cos, five.cos, five.sin * -root3};
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> Dct2MixedRadix6<T>::create(std::size_t n, ExecutorHandle<T> inner) {
    assert_equal(n, 6 * inner->length(), "Invalid DCT was received, third size is not multiple of full size");
    const std::size_t m = inner->length();
    auto twiddles = try_allocate<Radix6Twiddles<T>>(m);
    // The count of the table's samples, seven per row.
    if (!twiddles) return fail(DctError::out_of_memory(7 * m));
    for (std::size_t i = 0; i < m; ++i) (*twiddles)[i] = twiddle_row<T>(i, n);
    return std::make_shared<const Dct2MixedRadix6<T>>(std::move(*twiddles), std::move(inner), n);
}

template <class T>
Dct2MixedRadix6<T>::Dct2MixedRadix6(std::vector<Radix6Twiddles<T>> twiddles, ExecutorHandle<T> inner, std::size_t n)
    : twiddles_(std::move(twiddles)),
      inner_(std::move(inner)),
      n_(n),
      inner_scratch_(inner_->scratch_length()),
      sixth_(inner_->length()) {}

template <class T>
Status Dct2MixedRadix6<T>::run(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t m = sixth_;
    const T* x = input.data();
    T* w = scratch.data();
    for (std::size_t i = 0; i < m; ++i) {
        const T a = x[i];
        const T b = x[2 * m - 1 - i];
        const T c = x[2 * m + i];
        const T d = x[4 * m - 1 - i];
        const T e = x[4 * m + i];
        const T g = x[6 * m - 1 - i];
        const Radix6Twiddles<T>& t = twiddles_[i];
        const T p = b - e;
        const T q = c - d;
        const T be = b + e;
        const T s = (c + d) + be;
        const T two_a = a + a;
        const T two_g = g + g;
        const T l = (two_a + (q + p)) - two_g;
        const T r = (two_a - s) + two_g;
        const T gg = ((be - c) - d) * t.sqrt3_sin2;
        const T pq = p - q;
        w[i] = g + (a + s);
        w[m + i] = pq * t.sqrt3_sin1 + l * t.cos1;
        w[2 * m + i] = r * t.cos2 + gg;
        w[3 * m + i] = (T(2) * ((a - (q + p)) - g)) * t.cos3;
        w[4 * m + i] = (T(2) * t.cos2) * (r * t.cos2 - gg) - r;
        w[5 * m + i] = pq * t.minus_sqrt3_sin5 + l * t.cos5;
    }
    // A one-point DCT-II leaves its input as it is.
    if (m >= 2) {
        if (auto status = inner_->execute_with_scratch({w, n_}, scratch.subspan(n_, inner_scratch_)); !status)
            return status;
    }
    T* y = output.data();
    y[0] = w[0];
    for (std::size_t b = 1; b < 6; ++b) y[b] = w[b * m] * T(0.5);
    for (std::size_t k = 1; k < m; ++k) {
        T* row = y + 6 * k;
        row[0] = w[k];
        for (std::size_t b = 1; b < 6; ++b) row[b] = w[b * m + k] - row[-static_cast<std::ptrdiff_t>(b)];
    }
    return {};
}

template class Dct2MixedRadix6<float>;
template class Dct2MixedRadix6<double>;

}  // namespace velta
