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

#include "kernels/odd_dct2_network.hpp"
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
// `differences[t]` = B of pair t, rotated by (cosines[t], sines[t]).
template <class T, std::size_t P, class Value>
[[gnu::always_inline]] inline RowOutputs<Value, (P - 1) / 2> combine(
    Value middle, const std::array<Value, (P - 1) / 2>& sums, const std::array<Value, (P - 1) / 2>& differences,
    const std::array<Value, (P - 1) / 2>& cosines, const std::array<Value, (P - 1) / 2>& sines) {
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

}  // namespace velta::dct4_odd_radix
