// The odd-radix DCT-III of N = r n over one inner DCT-III of length n, written
// once for the radices r = 3, 5, 7, 9 (c = (r-1)/2, p = 2m+1 for m < c):
//  1. r rows of n values from the block: the middle row Z, the cosine rows
//     C_m and the sine rows S_m (filled from the end), with
//     u_q(i) = x[2qn+i] + x[2qn-i] and v_q(i) = x[2qn+i] - x[2qn-i]:
//       Z[i] = x[i] + sum_q (-1)^q u_q(i),
//       a = x[i] + sum_q cos(pi q p / r) u_q(i),  b = -sum_q sin(pi q p / r) v_q(i),
//       C_m[i] = a cos(t) - b sin(t),  S_m[n-i] = a sin(t) + b cos(t),
//     t = pi (r - p) i / (2N) from the twiddle table; at i = 0 the sums run
//     over x[2qn] (Z, C) and x[(2k+1)n] (S_m[0] = sum_k cos(pi (2k+1) p / (2r)) x[(2k+1)n]);
//  2. one inner run over all r rows;
//  3. with h = x[0]/2 and the first elements kept: y[ri+c] = Z^[i] + Z[0]/2 - h,
//     A = C^_m[i] + C_m[0]/2 - h, B = (-1)^i (S^_m[i] + S_m[0]/2),
//     y[ri+m] = A + B, y[ri+r-1-m] = A - B.
// Every cos and sin above is one of the radix's constants (cos and sin of
// a pi / r, a <= c, as the radix lists their digits) with the exact sign, or
// 0 or +-1, found at compile time by folding the angle.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "assert_equal.hpp"
#include "complex.hpp"
#include "composite_batch.hpp"
#include "executor.hpp"
#include "lanes.hpp"
#include "util.hpp"

namespace velta {

// The twiddle rows of radix r and length N: row m (m < r/2) holds
// (cos, sin)(pi (r-1-2m) j / (2N)), j < N/r, each from sincospi at the double
// quotient ((r-1-2m) j) / (2N); single precision rounds both doubles.
// OutOfMemory((r/2) (N/r)) when the table cannot be had.
template <class T>
Result<Table<Complex<T>>> make_dct3_mixed_radix_twiddles(std::size_t r, std::size_t n);

namespace dct3_odd_radix {

// A factor of the scheme: 0, 1, or the radix's cos or sin of a pi / r; negated or not.
struct Factor {
    enum class Kind { Zero, One, Cos, Sin } kind;
    bool negative;
    std::size_t a;
};

// cos(pi t / (2r)): t mirrored into [0, 2r], then into [0, r] with a change of
// sign; 0 is 1, r is 0, an even t the cosine of t/2, an odd t the sine of
// (r - t)/2 (cos(pi t / (2r)) = sin(pi (r - t) / (2r))).
constexpr Factor cosine(std::size_t r, long t) {
    const long period = 4 * static_cast<long>(r);
    long u = ((t % period) + period) % period;
    if (u > 2 * static_cast<long>(r)) u = period - u;
    bool negative = false;
    if (u > static_cast<long>(r)) {
        u = 2 * static_cast<long>(r) - u;
        negative = true;
    }
    if (u == 0) return {Factor::Kind::One, negative, 0};
    if (u == static_cast<long>(r)) return {Factor::Kind::Zero, false, 0};
    if (u % 2 == 0) return {Factor::Kind::Cos, negative, static_cast<std::size_t>(u / 2)};
    return {Factor::Kind::Sin, negative, static_cast<std::size_t>((static_cast<long>(r) - u) / 2)};
}

// sin(pi t / (2r)) = cos(pi (r - t) / (2r)).
constexpr Factor sine(std::size_t r, long t) { return cosine(r, static_cast<long>(r) - t); }

constexpr Factor negated(Factor f) { return {f.kind, !f.negative, f.a}; }

template <class Radix, Factor F, class T>
constexpr T magnitude() {
    static_assert(F.kind == Factor::Kind::Cos || F.kind == Factor::Kind::Sin);
    return static_cast<T>(F.kind == Factor::Kind::Cos ? Radix::cos[F.a - 1] : Radix::sin[F.a - 1]);
}

// The factor times v (v itself for +-1), its sign applied.
template <class Radix, Factor F, class T, class V>
[[gnu::always_inline]] inline V product(V v) {
    static_assert(F.kind != Factor::Kind::Zero);
    if constexpr (F.kind == Factor::Kind::One) {
        return F.negative ? -v : v;
    } else {
        constexpr T m = magnitude<Radix, F, T>();
        return F.negative ? -(m * v) : m * v;
    }
}

// sum + F v, or sum - |F| v; nothing for F = 0.
template <class Radix, Factor F, class T, class V>
[[gnu::always_inline]] inline V accumulate(V sum, V v) {
    if constexpr (F.kind == Factor::Kind::Zero) {
        return sum;
    } else if constexpr (F.kind == Factor::Kind::One) {
        return F.negative ? sum - v : sum + v;
    } else {
        constexpr T m = magnitude<Radix, F, T>();
        return F.negative ? sum - m * v : sum + m * v;
    }
}

// start + sum_q Of(q) v[q-1], left to right, for q = 1..Count; without a
// start, from the first nonzero term on.
template <class Radix, class T, auto Of, std::size_t Count, class V>
[[gnu::always_inline]] inline V sum_of(const std::array<V, Count>& v, const V* start = nullptr) {
    return [&]<std::size_t... Q>(std::index_sequence<Q...>) __attribute__((always_inline)) {
        V sum = start ? *start : V{};
        bool started = start != nullptr;
        auto add = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) __attribute__((always_inline)) {
            constexpr Factor f = Of(I + 1);
            if constexpr (f.kind != Factor::Kind::Zero) {
                sum = started ? accumulate<Radix, f, T>(sum, v[I]) : product<Radix, f, T>(v[I]);
                started = true;
            }
        };
        (add(std::integral_constant<std::size_t, Q>{}), ...);
        return sum;
    }(std::make_index_sequence<Count>{});
}

// The factors of the rows of p = 2m+1: cos(pi q p / r) of u_q (and of x[2qn]),
// -sin(pi q p / r) of v_q, and cos(pi (2k+1) p / (2r)) of x[(2k+1)n], k = q-1.
template <std::size_t R, long P>
struct RowFactors {
    static consteval Factor even(std::size_t q) { return cosine(R, 2 * static_cast<long>(q) * P); }
    static consteval Factor difference(std::size_t q) { return negated(sine(R, 2 * static_cast<long>(q) * P)); }
    static consteval Factor odd(std::size_t q) { return cosine(R, (2 * static_cast<long>(q) - 1) * P); }
};

}  // namespace dct3_odd_radix

template <class T, class Radix>
class Dct3OddRadix final : public CompositeExecutor<Dct3OddRadix<T, Radix>, T> {
    static constexpr std::size_t r = Radix::r;
    static constexpr std::size_t c = (r - 1) / 2;

public:
    // Over a DCT-III of length N/r, taken over; OutOfMemory((r/2) (N/r)) for
    // the twiddles or SizeOverflow for a scratch length beyond the size type.
    static Result<ExecutorHandle<T>> create(ExecutorHandle<T> inner);

    Dct3OddRadix(Table<Complex<T>> twiddles, ExecutorHandle<T> inner, std::size_t n, std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // The r rows of the work area, then the inner executor's scratch.
    std::size_t scratch_length() const override { return scratch_length_; }

    // Step 3's halves of x[0] and of the rows' first elements, which step 2 overwrites.
    struct Kept {
        T h;
        T z_half;
        std::array<T, c> c_half;
        std::array<T, c> s_half;
    };
    // Steps 1, 2 and 3.
    Kept fold(const T* x, T* w) const;
    Status run_inners(T* w, T* scratch) const { return inner_->execute_with_scratch({w, n_}, {scratch, inner_scratch_}); }
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_parts_strided(*inner_strided_, w, r, inner_length_, count, stride, scratch);
    }
    void combine(const T* w, T* y, const Kept& kept) const;
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

    const ExecutorHandle<T>& inner() const { return inner_; }
    std::span<const Complex<T>> twiddles() const { return twiddles_; }

private:
    template <std::size_t Width>
    void fold_rows(const T* x, T* w, std::size_t i) const;

    Table<Complex<T>> twiddles_;  // c rows of n
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t inner_length_;
    std::size_t inner_scratch_;
    std::size_t scratch_length_;
};

template <class T, class Radix>
Result<ExecutorHandle<T>> Dct3OddRadix<T, Radix>::create(ExecutorHandle<T> inner) {
    const std::size_t inner_length = inner->length();
    // Wraps only where N does not fit the size type; the check sees that.
    const std::size_t n = r * inner_length;
    assert_equal(inner_length, n / r, Radix::length_message);
    auto twiddles = make_dct3_mixed_radix_twiddles<T>(r, n);
    if (!twiddles) return fail(twiddles.error());
    const std::size_t inner_scratch = inner->scratch_length();
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    return make_executor<Dct3OddRadix>(std::move(*twiddles), std::move(inner), n, *scratch_length);
}

template <class T, class Radix>
Dct3OddRadix<T, Radix>::Dct3OddRadix(Table<Complex<T>> twiddles, ExecutorHandle<T> inner, std::size_t n,
                                     std::size_t scratch_length)
    : twiddles_(std::move(twiddles)),
      inner_(std::move(inner)),
      inner_strided_(strided_blocks(*inner_)),
      n_(n),
      inner_length_(n / r),
      inner_scratch_(inner_->scratch_length()),
      scratch_length_(scratch_length) {}

// Rows i .. i+Width-1 of Z, every C_m and S_m (step 1 for i >= 1), one lane per row.
template <class T, class Radix>
template <std::size_t Width>
[[gnu::always_inline]] inline void Dct3OddRadix<T, Radix>::fold_rows(const T* x, T* w, std::size_t i) const {
    using namespace dct3_odd_radix;
    using Pack = lanes::Pack<T, Width>;
    using V = typename Pack::Value;
    const std::size_t n = inner_length_;
    const V xi = Pack::load(x + i);
    std::array<V, c> u;
    std::array<V, c> v;
    for (std::size_t q = 1; q <= c; ++q) {
        const V above = Pack::load(x + 2 * q * n + i);
        // Lane l reads x[2qn - i - l].
        const V below = Pack::reverse(Pack::load(x + 2 * q * n - i - (Width - 1)));
        u[q - 1] = above + below;
        v[q - 1] = above - below;
    }
    V z = xi;
    for (std::size_t q = 1; q <= c; ++q) z = q % 2 ? z - u[q - 1] : z + u[q - 1];
    Pack::store(w + i, z);
    [&]<std::size_t... M>(std::index_sequence<M...>) __attribute__((always_inline)) {
        auto row = [&]<std::size_t Mi>(std::integral_constant<std::size_t, Mi>) __attribute__((always_inline)) {
            using Factors = RowFactors<r, 2 * static_cast<long>(Mi) + 1>;
            const V a = sum_of<Radix, T, Factors::even>(u, &xi);
            const V b = sum_of<Radix, T, Factors::difference>(v);
            const Complex<T>* t = twiddles_.data() + Mi * n + i;
            V cos_t;
            V sin_t;
            if constexpr (Width == 1) {
                cos_t = t->re;
                sin_t = t->im;
            } else {
                const V low = lanes::load(reinterpret_cast<const T*>(t));
                const V high = lanes::load(reinterpret_cast<const T*>(t) + Width);
                cos_t = lanes::even_lanes<T>(low, high);
                sin_t = lanes::odd_lanes<T>(low, high);
            }
            Pack::store(w + (1 + Mi) * n + i, a * cos_t - b * sin_t);
            // Lane l is S_m[n - i - l].
            Pack::store(w + (1 + c + Mi) * n + n - i - (Width - 1), Pack::reverse(a * sin_t + b * cos_t));
        };
        (row(std::integral_constant<std::size_t, M>{}), ...);
    }(std::make_index_sequence<c>{});
}

template <class T, class Radix>
typename Dct3OddRadix<T, Radix>::Kept Dct3OddRadix<T, Radix>::fold(const T* x, T* w) const {
    using namespace dct3_odd_radix;
    const std::size_t n = inner_length_;

    // i = 0: the samples at the multiples of n, kept aside with x[0] for step 3.
    const T x0 = x[0];
    std::array<T, c> even;  // x[2qn], q = 1..c
    std::array<T, c> odd;   // x[(2k+1)n], k = 0..c-1
    for (std::size_t q = 1; q <= c; ++q) {
        even[q - 1] = x[2 * q * n];
        odd[q - 1] = x[(2 * q - 1) * n];
    }
    T z0 = x0;
    for (std::size_t q = 1; q <= c; ++q) z0 = q % 2 ? z0 - even[q - 1] : z0 + even[q - 1];
    std::array<T, c> c0;
    std::array<T, c> s0;
    [&]<std::size_t... M>(std::index_sequence<M...>) {
        auto first = [&]<std::size_t Mi>(std::integral_constant<std::size_t, Mi>) {
            using Factors = RowFactors<r, 2 * static_cast<long>(Mi) + 1>;
            c0[Mi] = sum_of<Radix, T, Factors::even>(even, &x0);
            s0[Mi] = sum_of<Radix, T, Factors::odd>(odd);
        };
        (first(std::integral_constant<std::size_t, M>{}), ...);
    }(std::make_index_sequence<c>{});
    w[0] = z0;
    for (std::size_t m = 0; m < c; ++m) {
        w[(1 + m) * n] = c0[m];
        w[(1 + c + m) * n] = s0[m];
    }
    // i >= 1, several rows side by side, then the rest one by one.
    constexpr std::size_t width = lanes::count<T>;
    std::size_t i = 1;
    for (; i + width <= n; i += width) fold_rows<width>(x, w, i);
    for (; i < n; ++i) fold_rows<1>(x, w, i);

    Kept kept{x0 * T(0.5), z0 * T(0.5), {}, {}};
    for (std::size_t m = 0; m < c; ++m) {
        kept.c_half[m] = c0[m] * T(0.5);
        kept.s_half[m] = s0[m] * T(0.5);
    }
    return kept;
}

template <class T, class Radix>
void Dct3OddRadix<T, Radix>::combine(const T* w, T* y, const Kept& kept) const {
    const std::size_t n = inner_length_;
    const T h = kept.h;
    const T z_half = kept.z_half;
    const std::array<T, c>& c_half = kept.c_half;
    const std::array<T, c>& s_half = kept.s_half;
    for (std::size_t j = 0; j < n; ++j) {
        T* out = y + r * j;
        out[c] = (w[j] + z_half) - h;
        const bool negate = j & 1;
        for (std::size_t m = 0; m < c; ++m) {
            const T a = (w[(1 + m) * n + j] + c_half[m]) - h;
            const T sum = w[(1 + c + m) * n + j] + s_half[m];
            const T b = negate ? -sum : sum;
            out[m] = a + b;
            out[r - 1 - m] = a - b;
        }
    }
}

}  // namespace velta
