// The DCT-II of N = p * p (p = 5, 7) by one odd mixed-radix step over p-point
// folded direct evaluations, with rotations from a tangent and a cosine table
// and a p-term output recurrence.
//
// Group j of the block is x_{pj} .. x_{pj+p-1}, its middle sample x_{pj+c},
// c = (p-1)/2. With u = the middle samples, a_e the sums and b_e the
// alternating-sign differences of the samples at distance e from the middle,
// and U, A_e, B_e their p-point DCT-IIs (read at any index through
// D[-i] = D[i], D[2p-i] = -D[i], D[p] = 0):
//     X_k = U[k] + sum_e (A_e[k] cos(pi e k / N) + B_e[p-k] sin(pi e k / N)).
// Writing k = 2pm +- t turns the two terms of each e into rotations by
// pi e t / N and pi e (p-t) / N, and the sum of two outputs that are
// neighbours in the chain into a short sum over e.
//
// The loops run over at most p values and are unrolled (up to 16 trips), so
// the weights fold into straight-line code.
#pragma once

#include <array>
#include <cstddef>

#include "kernels/odd_dct2_network.hpp"

namespace velta::odd_square {

// Values of one table (tangents or cosines): p-1 rows of 2c values, row t
// holding for e = c .. 1 the pair g(pi e t / N), g(pi e (p-t) / N).
template <std::size_t P>
constexpr std::size_t table_size() {
    return (P - 1) * (P - 1);
}

// The multiples of pi/N of row t (1-based), pair member `second`, for e.
template <std::size_t P>
constexpr std::size_t row_argument(std::size_t t, std::size_t e, bool second) {
    return e * (second ? P - t : t);
}

template <class T, std::size_t P>
constexpr T cos_pi(std::size_t j, std::size_t k) {
    return odd_dct2::signed_constant<T, P>(odd_dct2::cosine_coefficient(P, j, k), true);
}

template <class T, std::size_t P>
constexpr T sin_pi(std::size_t j, std::size_t k) {
    return odd_dct2::signed_constant<T, P>(odd_dct2::sine_coefficient(P, j, k), false);
}

// The weights of the p-term sums, indexed [w or m][e] (e = 0 unused).
template <class T, std::size_t P>
struct Weights {
    static constexpr std::size_t c = (P - 1) / 2;
    using Row = std::array<T, c + 1>;

    // Output n w: cos(pi e w / p) on A_e for even w, sin(pi e w / p) on B_e for odd w.
    static constexpr std::array<Row, P> zero_frequency = [] {
        std::array<Row, P> rows{};
        for (std::size_t w = 0; w < P; ++w)
            for (std::size_t e = 1; e <= c; ++e) rows[w][e] = w % 2 == 0 ? cos_pi<T, P>(e, w) : sin_pi<T, P>(e, w);
        return rows;
    }();
    // Chain step m: sin(pi (2m-1) e / p) on H_e and cos(2 pi m e / p) on F_e.
    static constexpr std::array<Row, c + 1> on_h = [] {
        std::array<Row, c + 1> rows{};
        for (std::size_t m = 1; m <= c; ++m)
            for (std::size_t e = 1; e <= c; ++e) rows[m][e] = sin_pi<T, P>(2 * m - 1, e);
        return rows;
    }();
    static constexpr std::array<Row, c + 1> on_f = [] {
        std::array<Row, c + 1> rows{};
        for (std::size_t m = 1; m <= c; ++m)
            for (std::size_t e = 1; e <= c; ++e) rows[m][e] = cos_pi<T, P>(2 * m, e);
        return rows;
    }();
};

// One block: `tables` is the tangent table followed by the cosine table.
// All inputs are read before the first output is written. The samples V are
// T, or several blocks side by side in lanes.
template <class T, std::size_t P, class V>
inline void step(const V* x, V* out, const T* tables) {
    constexpr std::size_t n = P;
    constexpr std::size_t c = (P - 1) / 2;
    constexpr std::size_t row_length = 2 * c;
    using W = Weights<T, P>;

    // Fold (index e = 0 unused so that a[e], b[e] read as in the formulas).
    V u[n], a[c + 1][n], b[c + 1][n];
#pragma GCC unroll 16
    for (std::size_t j = 0; j < n; ++j) {
        const V* group = x + P * j;
        u[j] = group[c];
#pragma GCC unroll 16
        for (std::size_t e = 1; e <= c; ++e) {
            const V low = group[c - e], high = group[c + e];
            a[e][j] = low + high;
            b[e][j] = j % 2 == 0 ? low - high : high - low;
        }
    }
    V u_hat[n], a_hat[c + 1][n], b_hat[c + 1][n];
    folded_dct2<T, n>(u, u_hat);
#pragma GCC unroll 16
    for (std::size_t e = 1; e <= c; ++e) {
        folded_dct2<T, n>(a[e], a_hat[e]);
        folded_dct2<T, n>(b[e], b_hat[e]);
    }

    // Outputs at the multiples of n, from the zero-frequency values alone.
#pragma GCC unroll 16
    for (std::size_t w = 0; w < P; ++w) {
        V acc;
        if (w % 2 == 0) {
            acc = u_hat[0];
#pragma GCC unroll 16
            for (std::size_t e = 1; e <= c; ++e) acc = acc + W::zero_frequency[w][e] * a_hat[e][0];
        } else {
            acc = W::zero_frequency[w][1] * b_hat[1][0];
#pragma GCC unroll 16
            for (std::size_t e = 2; e <= c; ++e) acc = acc + W::zero_frequency[w][e] * b_hat[e][0];
        }
        out[n * w] = (w / 2) % 2 == 1 ? -acc : acc;
    }

    // The chain of each t: X_t, X_{2n-t}, X_{2n+t}, ..., X_{(p-1)n+t}.
    const T* tangents = tables;
    const T* cosines = tables + table_size<P>();
    constexpr T two = T(2);
#pragma GCC unroll 16
    for (std::size_t t = 1; t < n; ++t) {
        V f[c + 1], h[c + 1];
#pragma GCC unroll 16
        for (std::size_t e = 1; e <= c; ++e) {
            const std::size_t at = (t - 1) * row_length + 2 * (c - e);
            const V a_t = a_hat[e][t], b_t = b_hat[e][n - t];
            f[e] = cosines[at] * (a_t + tangents[at] * b_t);
            h[e] = cosines[at + 1] * (b_t + tangents[at + 1] * a_t);
        }
        V sum = u_hat[t];
#pragma GCC unroll 16
        for (std::size_t e = 1; e <= c; ++e) sum = sum + f[e];
        out[t] = sum;
        V previous = sum;
#pragma GCC unroll 16
        for (std::size_t m = 1; m <= c; ++m) {
            V h_sum = W::on_h[m][1] * h[1];
#pragma GCC unroll 16
            for (std::size_t e = 2; e <= c; ++e) h_sum = h_sum + W::on_h[m][e] * h[e];
            const V below = (m % 2 == 1 ? two : -two) * h_sum - previous;
            out[2 * n * m - t] = below;
            V f_sum = u_hat[t];
#pragma GCC unroll 16
            for (std::size_t e = 1; e <= c; ++e) f_sum = f_sum + W::on_f[m][e] * f[e];
            const V above = (m % 2 == 1 ? -two : two) * f_sum - below;
            out[2 * n * m + t] = above;
            previous = above;
        }
    }
}

}  // namespace velta::odd_square
