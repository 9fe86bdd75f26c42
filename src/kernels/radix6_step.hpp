// One radix-6 step of the DCT-II of N = 6n: the block is folded six samples
// at a time into six sequences of n values, five of them weighted by the
// table row of their index, six n-point DCT-IIs follow (the caller's), and
// the outputs come from a halving and a two-term recurrence.
//
// With theta = (6k + b) f t (f = 2j+1, t = pi/(2N)), the samples a0 .. a5 of
// row j enter X_{6k+b} with the weights cos theta, cos(b pi/3 -+ theta),
// cos(2b pi/3 -+ theta) and cos(b pi - theta); so X_{6k+b} + X_{6k-b} is the
// k-th output of the n-point DCT-II of V_b (X_{-b} being X_b, hence the
// halving at k = 0).
//
// Loops are unrolled 16 trips at a time: the short inner lengths become
// straight-line code, the long ones fewer loop tests.
#pragma once

#include <cstddef>

namespace velta::radix6 {

// Values per table row j: C1 = cos(f t), S1 = sqrt3 sin(f t), C2 = cos(2f t),
// S2 = sqrt3 sin(2f t), C3 = cos(3f t), C5 = cos(5f t), S5 = -sqrt3 sin(5f t).
inline constexpr std::size_t row_width = 7;

// Writes V_b[j] at v[n b + j] for b = 0 .. 5 from the block x of 6n values.
// The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t n, class V>
inline void fold(const V* x, const T* rows, V* v) {
    constexpr T two = T(2);
#pragma GCC unroll 16
    for (std::size_t j = 0; j < n; ++j) {
        const V a0 = x[j], a1 = x[2 * n - 1 - j], a2 = x[2 * n + j];
        const V a3 = x[4 * n - 1 - j], a4 = x[4 * n + j], a5 = x[6 * n - 1 - j];
        const V u = a1 + a4, w = a2 + a3, r = a1 - a4, s = a2 - a3;
        const V rs = r + s, uw = u + w;
        const V twice_a0 = two * a0, twice_a5 = two * a5;
        const V e1 = (twice_a0 + rs) - twice_a5, g1 = r - s;
        const V e2 = twice_a5 + (twice_a0 - uw), g2 = u - w;
        const V e3 = two * ((a0 - rs) - a5);
        const T* row = rows + row_width * j;
        const T c1 = row[0], s1 = row[1], c2 = row[2], s2 = row[3], c3 = row[4], c5 = row[5], s5 = row[6];
        v[j] = a5 + (a0 + uw);
        v[n + j] = c1 * e1 + s1 * g1;
        v[2 * n + j] = c2 * e2 + s2 * g2;
        v[3 * n + j] = c3 * e3;
        // cos(4 f t) E2 - sqrt3 sin(4 f t) G2 by the double-angle identities:
        // the row holds no 4f values.
        v[4 * n + j] = (two * c2) * (c2 * e2 - s2 * g2) - e2;
        v[5 * n + j] = c5 * e1 + s5 * g1;
    }
}

// Writes the 6n outputs from U_b = DCT-II_n(V_b), held at u[n b + k].
template <class T, std::size_t n, class V>
inline void recombine(const V* u, V* out) {
    constexpr T half = T(0.5);
    out[0] = u[0];
#pragma GCC unroll 16
    for (std::size_t b = 1; b < 6; ++b) out[b] = half * u[n * b];
#pragma GCC unroll 16
    for (std::size_t k = 1; k < n; ++k) {
        out[6 * k] = u[k];
#pragma GCC unroll 16
        for (std::size_t b = 1; b < 6; ++b) out[6 * k + b] = u[n * b + k] - out[6 * k - b];
    }
}

// The whole step with an inline inner transform `inner(in, out)` of n points.
template <class T, std::size_t n, class V, class Inner>
inline void step(const V* x, V* out, const T* rows, Inner&& inner) {
    V v[6 * n];
    fold<T, n>(x, rows, v);
    V u[6 * n];
#pragma GCC unroll 16
    for (std::size_t b = 0; b < 6; ++b) inner(v + n * b, u + n * b);
    recombine<T, n>(u, out);
}

}  // namespace velta::radix6
