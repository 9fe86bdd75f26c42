/*
 * Computes a DCT-II of length N = 6M with one inner DCT-II of length M. create fills seven twiddle
 * rows of M values, in Radix6Twiddle order. fold runs one six-input butterfly per i < M, writing
 * one value into each of six blocks of w. run_inners transforms all six blocks in place. combine
 * takes X[6k] from block 0 and every other output by subtracting an earlier one. The steps run in
 * that order over the same w.
 */
#include "mixed_radix6.hpp"

#include "kernels/constants.hpp"
#include "assert_equal.hpp"
#include "lanes.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {
namespace {

// The seven twiddle rows over the butterflies i < M, f = 2i+1: sin and cos of
// pi k f / (2N) for k = 1, 2, 3, 5. Single precision runs the whole
// computation in single precision: f, 2N, the numerators and the quotients.
template <class T>
void fill_twiddles(std::span<T> rows, std::size_t m, std::size_t n) {
    // 2N is formed in double before the cast, so it cannot wrap in the size type.
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    constexpr T root3 = sqrt3<T>();
    auto row = [&](Radix6Twiddle which) { return rows.data() + static_cast<std::size_t>(which) * m; };
    // Rows of pi k f / (2N); k f is formed as f * k, which for k = 2 is f + f.
    auto rows_of = [&](std::int64_t k, auto store) {
        // Step 2k and offset k give the fraction (2i+1)k / (2N). For N = 6 and k = 3, the only
        // entry is pi/4.
        sincospi_table<T>(
            m, {.step = 2 * k, .offset = k, .denominator = 2 * static_cast<std::uint64_t>(n)},
            [&](std::size_t i) { return T((static_cast<T>(2 * i + 1) * static_cast<T>(k)) / two_n); }, store);
    };
    rows_of(1, [&](std::size_t i, SinCos<T> sc) {
        row(Radix6Twiddle::Cos1)[i] = sc.cos;
        row(Radix6Twiddle::Sqrt3Sin1)[i] = sc.sin * root3;
    });
    rows_of(2, [&](std::size_t i, SinCos<T> sc) {
        row(Radix6Twiddle::Cos2)[i] = sc.cos;
        row(Radix6Twiddle::Sqrt3Sin2)[i] = sc.sin * root3;
    });
    rows_of(3, [&](std::size_t i, SinCos<T> sc) { row(Radix6Twiddle::Cos3)[i] = sc.cos; });
    rows_of(5, [&](std::size_t i, SinCos<T> sc) {
        row(Radix6Twiddle::Cos5)[i] = sc.cos;
        row(Radix6Twiddle::MinusSqrt3Sin5)[i] = sc.sin * -root3;
    });
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> Dct2MixedRadix6<T>::create(std::size_t n, ExecutorHandle<T> inner) {
    assert_equal(n, 6 * inner->length(), "Invalid DCT was received, third size is not multiple of full size");
    const std::size_t m = inner->length();
    // When 7M overflows the size type, create fails with SizeOverflow instead of allocating a
    // wrapped count.
    const auto count = checked_mul(radix6_twiddles_per_butterfly, m);
    if (!count) return fail(DctError::size_overflow(radix6_twiddles_per_butterfly, m));
    auto twiddles = try_allocate_table<T>(*count);
    if (!twiddles) return fail(twiddles.error());
    fill_twiddles<T>(*twiddles, m, n);
    return make_executor<Dct2MixedRadix6<T>>(std::move(*twiddles), std::move(inner), n);
}

template <class T>
Dct2MixedRadix6<T>::Dct2MixedRadix6(Table<T> twiddles, ExecutorHandle<T> inner, std::size_t n)
    : twiddles_(std::move(twiddles)),
      inner_(std::move(inner)),
      inner_strided_(strided_blocks(*inner_)),
      n_(n),
      inner_scratch_(inner_->scratch_length()),
      sixth_(inner_->length()) {}

template <class T>
template <std::size_t Width>
[[gnu::always_inline]] inline void Dct2MixedRadix6<T>::butterfly(std::size_t i, const T* x, T* w) const {
    using Pack = lanes::Pack<T, Width>;
    using Value = typename Pack::Value;
    const std::size_t m = sixth_;
    // Lane j of a backward input reads index (its start) - i - j.
    auto backward = [&](std::size_t start) __attribute__((always_inline)) {
        // With i + Width <= M, the lowest index read, start - i - (Width-1), stays inside the
        // block that ends at start.
        return Pack::reverse(Pack::load(x + start - i - (Width - 1)));
    };
    auto twiddle = [&](Radix6Twiddle which) __attribute__((always_inline)) {
        return Pack::load(twiddle_row(which) + i);
    };
    const Value a = Pack::load(x + i);
    const Value b = backward(2 * m - 1);
    const Value c = Pack::load(x + 2 * m + i);
    const Value d = backward(4 * m - 1);
    const Value e = Pack::load(x + 4 * m + i);
    const Value g = backward(6 * m - 1);
    const Value cos2 = twiddle(Radix6Twiddle::Cos2);
    const Value p = b - e;
    const Value q = c - d;
    const Value be = b + e;
    const Value s = (c + d) + be;
    const Value two_a = a + a;
    const Value two_g = g + g;
    const Value l = (two_a + (q + p)) - two_g;
    const Value r = (two_a - s) + two_g;
    const Value gg = ((be - c) - d) * twiddle(Radix6Twiddle::Sqrt3Sin2);
    const Value pq = p - q;
    Pack::store(w + i, g + (a + s));
    Pack::store(w + m + i, pq * twiddle(Radix6Twiddle::Sqrt3Sin1) + l * twiddle(Radix6Twiddle::Cos1));
    Pack::store(w + 2 * m + i, r * cos2 + gg);
    // This is the alternating sum a - b - c + d + e - g, scaled by 2 cos phi_3.
    Pack::store(w + 3 * m + i, (T(2) * ((a - (q + p)) - g)) * twiddle(Radix6Twiddle::Cos3));
    // No k = 4 row exists. By cos phi_4 = 2cos^2 phi_2 - 1 and sin phi_4 = 2 sin phi_2 cos phi_2,
    // this equals r cos phi_4 - sqrt3 sin phi_4 (b + e - c - d).
    Pack::store(w + 4 * m + i, (T(2) * cos2) * (r * cos2 - gg) - r);
    Pack::store(w + 5 * m + i, pq * twiddle(Radix6Twiddle::MinusSqrt3Sin5) + l * twiddle(Radix6Twiddle::Cos5));
}

template <class T>
void Dct2MixedRadix6<T>::fold(const T* x, T* w) const {
    const std::size_t m = sixth_;
    // Several butterflies side by side, then the rest one by one.
    constexpr std::size_t width = lanes::count<T>;
    std::size_t i = 0;
    for (; i + width <= m; i += width) butterfly<width>(i, x, w);
    // The single butterflies cover any M, including an M below the lane count.
    for (; i < m; ++i) butterfly<1>(i, x, w);
}

template <class T>
Status Dct2MixedRadix6<T>::run_inners(T* w, T* scratch) const {
    // A one-point DCT-II leaves its input as it is.
    if (sixth_ < 2) return {};
    return inner_->execute_with_scratch({w, n_}, {scratch, inner_scratch_});
}

template <class T>
void Dct2MixedRadix6<T>::combine(const T* w, T* y) const {
    const std::size_t m = sixth_;
    // Row 0 has no earlier outputs: X[0] is U_0[0], and X[b] is half of U_b[0] for b = 1..5.
    y[0] = w[0];
    for (std::size_t b = 1; b < 6; ++b) y[b] = w[b * m] * T(0.5);
    // X[6k+b] = U_b[k] - X[6k-b]: five independent running values.
    for (std::size_t k = 1; k < m; ++k) {
        T* row = y + 6 * k;
        row[0] = w[k];
        // row[-b] is y[6k-b], written in the previous row, so rows go in increasing k. For M = 2,
        // y[7] = U_1[1] - y[5] and y[11] = U_5[1] - y[1].
        row[1] = w[m + k] - row[-1];
        row[2] = w[2 * m + k] - row[-2];
        row[3] = w[3 * m + k] - row[-3];
        row[4] = w[4 * m + k] - row[-4];
        row[5] = w[5 * m + k] - row[-5];
    }
}

template class Dct2MixedRadix6<float>;
template class Dct2MixedRadix6<double>;

}  // namespace velta
