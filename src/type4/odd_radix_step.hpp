// The combination step of the odd-radix DCT-IV, written once for every odd
// radix p and shared by the radix-p executors (rows of an inner DCT-IV of
// length M) and the odd kernels (M = 1, or M = 9 for the 27-point kernel).
//
// With N = p M, h = (p-1)/2, the block folded into p sub-blocks of M
//   u_0[i] = x[p i + h], u_{1+t}[i] = x[p i + t] + x[p i + p-1-t],
//   u_{1+h+t}[i] = (-1)^i (x[p i + t] - x[p i + p-1-t])        (t < h),
// and V_b the DCT-IV of length M of sub-block b, each row i < M gives, for
// pair t at distance d = h - t from the middle, A = V_{1+t}[i],
// B = V_{1+h+t}[M-1-i] and (c, s) = (cos, sin) of pi d (2i+1) / (2N):
//   P_d = c A + s B,  Q_d = s A - c B,
//   y[i]         = V_0[i] + sum_d P_d,
//   y[2aM + i]   = (-1)^a (V_0[i] + C_a - S_a),
//   y[2aM - 1 - i] = (-1)^a (V_0[i] + C_a + S_a)                  (a = 1 .. h),
// C_a = sum_d cos(2 pi a d / p) P_d and S_a = sum_d sin(2 pi a d / p) Q_d.
// The factors of C_a and S_a are the radix's literal constants, folded in at
// compile time: a factor 1 is a plain sum, a factor 0 no term. Sums run in
// increasing d, starting from V_0[i].
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "kernels/odd_dct2_network.hpp"
#include "lanes.hpp"
#include "type4/dst_fold.hpp"
#include "unroll.hpp"

namespace velta::dct4_odd_radix {

// The outputs of one row, or of several rows side by side (Value a vector).
template <class Value, std::size_t H>
struct RowOutputs {
    Value first;                // y[i]
    std::array<Value, H> ahead;   // y[2aM + i] at index a-1
    std::array<Value, H> behind;  // y[2aM - 1 - i] at index a-1
};

// sum += factor * term for the factor of cos (Cosine) or sin of pi j k / P; a
// sum not started yet takes the term itself.
template <class T, std::size_t P, bool Cosine, std::size_t J, std::size_t K, class Value>
[[gnu::always_inline]] inline void accumulate(Value& sum, bool& started, Value term) {
    constexpr odd_dct2::Coefficient c =
        Cosine ? odd_dct2::cosine_coefficient(P, J, K) : odd_dct2::sine_coefficient(P, J, K);
    using odd_dct2::Factor;
    if constexpr (c.factor == Factor::Zero) {
        return;
    } else {
        Value product;
        if constexpr (c.factor == Factor::PlusOne) {
            product = term;
        } else if constexpr (c.factor == Factor::MinusOne) {
            product = -term;
        } else {
            product = odd_dct2::signed_constant<T, P>(c, Cosine) * term;
        }
        sum = started ? sum + product : product;
        started = true;
    }
}

// The step for one row (or Width rows at once): `sums[t]` = A and
// `differences[t]` = B of pair t, rotated by (cosines[t], sines[t]) (Value,
// or T when a row of several blocks side by side shares them).
template <class T, std::size_t P, class Value, class Factor>
[[gnu::always_inline]] inline RowOutputs<Value, (P - 1) / 2> combine(
    Value middle, const std::array<Value, (P - 1) / 2>& sums, const std::array<Value, (P - 1) / 2>& differences,
    const std::array<Factor, (P - 1) / 2>& cosines, const std::array<Factor, (P - 1) / 2>& sines) {
    constexpr std::size_t h = (P - 1) / 2;
    // P_d and Q_d at index d-1.
    std::array<Value, h> p;
    std::array<Value, h> q;
    for_each_index<h>([&](auto t) __attribute__((always_inline)) {
        constexpr std::size_t d = h - decltype(t)::value;
        p[d - 1] = cosines[t] * sums[t] + sines[t] * differences[t];
        q[d - 1] = sines[t] * sums[t] - cosines[t] * differences[t];
    });
    RowOutputs<Value, h> row;
    row.first = middle;
    for_each_index<h>([&](auto d0) __attribute__((always_inline)) { row.first = row.first + p[d0]; });
    for_each_index<h>([&](auto a0) __attribute__((always_inline)) {
        constexpr std::size_t a = decltype(a0)::value + 1;
        // cos and sin of 2 pi a d / p are those of pi j k / p with j = 2, k = a d.
        Value cosine_sum = middle;
        bool cosine_started = true;
        Value sine_sum{};
        bool sine_started = false;
        for_each_index<h>([&](auto d0) __attribute__((always_inline)) {
            constexpr std::size_t d = decltype(d0)::value + 1;
            accumulate<T, P, true, 2, a * d>(cosine_sum, cosine_started, p[d - 1]);
            accumulate<T, P, false, 2, a * d>(sine_sum, sine_started, q[d - 1]);
        });
        const Value minus = cosine_sum - sine_sum;
        const Value plus = cosine_sum + sine_sum;
        row.ahead[a - 1] = a % 2 == 0 ? minus : -minus;
        row.behind[a - 1] = a % 2 == 0 ? plus : -plus;
    });
    return row;
}

// The fold of one block of N = p m samples, read through Access
// (dst_fold.hpp), into the p sub-blocks u_b of m (samples V: T, or several
// blocks side by side in lanes).
template <class T, std::size_t P, class Access = dct4_access::Direct, class V>
[[gnu::always_inline]] inline void fold(const V* x, V* u, std::size_t m) {
    constexpr std::size_t h = (P - 1) / 2;
    const std::size_t n = P * m;
    for (std::size_t i = 0; i < m; ++i) {
        auto sample = [&](std::size_t r) __attribute__((always_inline)) {
            return Access::template load<T, 1>(x, n, P * i + r);
        };
        u[i] = sample(h);
        const bool odd = i & 1;
        for_each_index<h>([&](auto t) __attribute__((always_inline)) {
            const V low = sample(t);
            const V high = sample(P - 1 - t);
            u[(1 + t) * m + i] = low + high;
            const V difference = low - high;
            u[(1 + h + t) * m + i] = odd ? -difference : difference;
        });
    }
}

// Width samples of a row taken together: the sample itself for a width of 1
// (T, or several blocks side by side), else a vector of rows of T.
template <class T, std::size_t Width, class Sample>
struct RowPack {
    using Value = Sample;
    [[gnu::always_inline]] static Value load(const Sample* source) { return *source; }
    [[gnu::always_inline]] static void store(Sample* destination, Value value) { *destination = value; }
    [[gnu::always_inline]] static Value reverse(Value value) { return value; }
};
template <class T, std::size_t Width>
    requires(Width > 1)
struct RowPack<T, Width, T> : lanes::Pack<T, Width> {};

// Rows i .. i+Width-1 of the step (lane l being row i+l) from the transformed
// sub-blocks in u into y, written through Access; `rotation(t)` gives the
// pair (cos, sin) of pair t for these rows. Samples of several blocks side by
// side take one row at a time.
template <class T, std::size_t P, std::size_t Width, class Access, class Sample, class Rotation>
[[gnu::always_inline]] inline void combine_rows(const Sample* u, Sample* y, std::size_t m, std::size_t i,
                                                Rotation&& rotation) {
    constexpr std::size_t h = (P - 1) / 2;
    using Pack = RowPack<T, Width, Sample>;
    using Value = typename Pack::Value;
    using Factor = decltype(rotation(0).first);
    std::array<Value, h> sums;
    std::array<Value, h> differences;
    std::array<Factor, h> cosines;
    std::array<Factor, h> sines;
    for_each_index<h>([&](auto t) __attribute__((always_inline)) {
        sums[t] = Pack::load(u + (1 + t) * m + i);
        // Lane l reads row m-1-i-l of the difference sub-block.
        differences[t] = Pack::reverse(Pack::load(u + (1 + h + t) * m + m - i - Width));
        const auto [c, s] = rotation(t);
        cosines[t] = c;
        sines[t] = s;
    });
    const auto row = combine<T, P>(Pack::load(u + i), sums, differences, cosines, sines);
    Access::template store<T, Width>(y, i, row.first);
    for_each_index<h>([&](auto a0) __attribute__((always_inline)) {
        constexpr std::size_t a = decltype(a0)::value + 1;
        Access::template store<T, Width>(y, 2 * a * m + i, row.ahead[a - 1]);
        // Lane l is output 2am - 1 - i - l.
        Access::template store<T, Width>(y, 2 * a * m - i - Width, Pack::reverse(row.behind[a - 1]));
    });
}

// Every row: several side by side, then the rest one by one (samples of
// several blocks side by side: one row at a time).
// `rotations.template operator()<Width>(t, i)` gives the pair of pair t for rows i .. i+Width-1.
template <class T, std::size_t P, class Access = dct4_access::Direct, class Sample, class Rotations>
[[gnu::always_inline]] inline void combine_all_rows(const Sample* u, Sample* y, std::size_t m,
                                                    Rotations&& rotations) {
    constexpr std::size_t width = std::is_same_v<Sample, T> ? lanes::count<T> : 1;
    std::size_t i = 0;
    if constexpr (width > 1) {
        for (; i + width <= m; i += width) {
            combine_rows<T, P, width, Access>(u, y, m, i, [&](std::size_t t) __attribute__((always_inline)) {
                return rotations.template operator()<width>(t, i);
            });
        }
    }
    for (; i < m; ++i) {
        combine_rows<T, P, 1, Access>(u, y, m, i, [&](std::size_t t) __attribute__((always_inline)) {
            return rotations.template operator()<1>(t, i);
        });
    }
}

}  // namespace velta::dct4_odd_radix
