// The prime-factor DCT-II of N = p q (p odd, q coprime to p) without twiddle
// factors: the inputs are re-indexed into a p x q array, a p-point real DFT
// (the "stage") runs down each column and q-point DCT-IIs along the rows, in
// either order, and each output is one value of the q-point results or the
// sum or difference of two.
//
// Index map: column j holds the inputs whose 2n+1 is congruent to +-(2j+1)
// modulo 4q; the member with i (-(p-1)/2 <= i <= (p-1)/2) is
//     n = 2q i + j (i >= 0) or 2q |i| - 1 - j (i < 0),
// in row (-1)^j (2j + 1 + 4q i) mod p.
// Stage: W^a_j = sum_r cos(2 pi r a / p) c^r_j, Z^a_j = sum_r sin(2 pi r a / p) c^r_j.
// Outputs, with DW, DZ the q-point transforms of W, Z, alpha = (4q)^-1 mod p,
// beta = p^-1 mod 4q, a = k alpha mod p, b = k beta mod 4q:
//     X_k = DW^a[b] - DZ^a[q-b]             for a <= (p-1)/2 (DZ^0 = 0),
//     X_k = DW^{p-a}[b] + DZ^{p-a}[q-b]     otherwise,
// where a q-point result is read at any index through D[-b] = D[b],
// D[b + 4q] = D[b], D[2q - b] = -D[b] (so D[q] = 0).
//
// Every loop below has a trip count fixed by p and q (at most p q = 48) and is
// unrolled in full, so the maps and weights fold into straight-line code.
#pragma once

#include <array>
#include <cstddef>

#include "kernels/odd_dct2_network.hpp"

namespace velta::prime_factor {

// x^-1 modulo m, for x coprime to m.
constexpr std::size_t inverse_modulo(std::size_t x, std::size_t m) {
    for (std::size_t y = 1; y < m; ++y)
        if (x * y % m == 1) return y;
    return 0;
}

template <std::size_t P, std::size_t Q>
struct Map {
    static constexpr std::size_t h = (P - 1) / 2;
    static constexpr std::size_t alpha = inverse_modulo(4 * Q % P, P);
    static constexpr std::size_t beta = inverse_modulo(P % (4 * Q), 4 * Q);

    // input[row][column]: the input index in that cell.
    static constexpr std::array<std::array<std::size_t, Q>, P> input = [] {
        std::array<std::array<std::size_t, Q>, P> cells{};
        for (std::size_t j = 0; j < Q; ++j) {
            for (std::size_t i = 0; i <= h; ++i) {
                // i >= 0: 2j + 1 + 4q i; i < 0: 2j + 1 - 4q |i|; both modulo p.
                const std::size_t up = (2 * j + 1 + 4 * Q * i) % P;
                const std::size_t down = (2 * j + 1 + P - 4 * Q * i % P) % P;
                const std::size_t row_up = j % 2 == 0 ? up : (P - up) % P;
                const std::size_t row_down = j % 2 == 0 ? down : (P - down) % P;
                cells[row_up][j] = 2 * Q * i + j;
                if (i > 0) cells[row_down][j] = 2 * Q * i - 1 - j;
            }
        }
        return cells;
    }();

    // One signed read of a q-point result: sign * D[index], or nothing.
    struct Read {
        int sign;  // +1, -1, or 0 for a zero value
        std::size_t index;
    };

    static constexpr Read read(std::size_t b) {
        b %= 4 * Q;
        if (b > 2 * Q) b = 4 * Q - b;
        if (b == Q) return {0, 0};
        if (b > Q) return {-1, 2 * Q - b};
        return {1, b};
    }

    // Output k = w.sign DW^a[w.index] + z.sign DZ^a[z.index].
    struct Output {
        std::size_t a;
        Read w;
        Read z;
    };

    static constexpr std::array<Output, P * Q> outputs = [] {
        std::array<Output, P * Q> table{};
        for (std::size_t k = 0; k < P * Q; ++k) {
            const std::size_t a = k * alpha % P;
            const std::size_t b = k * beta % (4 * Q);
            const bool low = a <= h;
            Output& out = table[k];
            out.a = low ? a : P - a;
            out.w = read(b);
            out.z = out.a == 0 ? Read{0, 0} : read(4 * Q + Q - b);
            if (low) out.z.sign = -out.z.sign;
        }
        return table;
    }();
};

// cos(pi a / p) and sin(pi a / p), a = 1 .. (p-1)/2 (index 0 unused).
template <class T, std::size_t P>
struct StageConstants {
    std::array<T, (P - 1) / 2 + 1> cos;
    std::array<T, (P - 1) / 2 + 1> sin;
};

// The signs and table indices of cos(2 pi a r / p) and sin(2 pi a r / p),
// indexed [a][r] for a, r = 1 .. (p-1)/2: plus or minus C_b or S_b.
template <std::size_t P>
struct StageWeights {
    static constexpr std::size_t h = (P - 1) / 2;
    struct Weight {
        bool negative;
        std::size_t b;
    };
    using Table = std::array<std::array<Weight, h + 1>, h + 1>;

    static constexpr Weight of(odd_dct2::Coefficient c) { return {c.factor == odd_dct2::Factor::MinusTable, c.a}; }

    static constexpr Table cos = [] {
        Table t{};
        for (std::size_t a = 1; a <= h; ++a)
            for (std::size_t r = 1; r <= h; ++r) t[a][r] = of(odd_dct2::cosine_coefficient(P, 2 * a, r));
        return t;
    }();
    static constexpr Table sin = [] {
        Table t{};
        for (std::size_t a = 1; a <= h; ++a)
            for (std::size_t r = 1; r <= h; ++r) t[a][r] = of(odd_dct2::sine_coefficient(P, 2 * a, r));
        return t;
    }();
};

// acc + sign * (constant * value), or the signed product alone for the first term.
template <class V>
inline V signed_accumulate(bool first, V acc, bool negative, V product) {
    if (first) return negative ? -product : product;
    return negative ? acc - product : acc + product;
}

// The p-point stage on the p values c[0 .. p): w[0 .. h] and z[1 .. h].
// Pair sums and differences first; each sum over r in increasing r, the
// constant term added last: W^a = c0 + (sum_r ...).
template <class T, std::size_t P, class V>
inline void stage(const V* c, const StageConstants<T, P>& k, V* w, V* z) {
    constexpr std::size_t h = (P - 1) / 2;
    using Weights = StageWeights<P>;
    V u[h + 1], v[h + 1];
#pragma GCC unroll 64
    for (std::size_t r = 1; r <= h; ++r) {
        u[r] = c[r] + c[P - r];
        v[r] = c[r] - c[P - r];
    }
    V sum = u[1];
#pragma GCC unroll 64
    for (std::size_t r = 2; r <= h; ++r) sum = sum + u[r];
    w[0] = c[0] + sum;
#pragma GCC unroll 64
    for (std::size_t a = 1; a <= h; ++a) {
        // The first term sets each sum: the initial value is never read.
        V w_sum{}, z_sum{};
#pragma GCC unroll 64
        for (std::size_t r = 1; r <= h; ++r) {
            const auto cw = Weights::cos[a][r];
            const auto sw = Weights::sin[a][r];
            w_sum = signed_accumulate<V>(r == 1, w_sum, cw.negative, k.cos[cw.b] * u[r]);
            z_sum = signed_accumulate<V>(r == 1, z_sum, sw.negative, k.sin[sw.b] * v[r]);
        }
        w[a] = c[0] + w_sum;
        z[a] = z_sum;
    }
}

// One block. `inner(in, out)` is the q-point DCT-II; `stage_first` chooses
// whether the p-point stage runs on the columns before the q-point transforms
// or on their results after them. All inputs are read before any output is
// written. The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t P, std::size_t Q, bool StageFirst, class V, class Inner>
inline void transform(const V* x, V* out, const StageConstants<T, P>& k, Inner&& inner) {
    using M = Map<P, Q>;
    constexpr std::size_t h = M::h;
    // dw[a] and dz[a]: the q-point results (dz[0] unused).
    V dw[h + 1][Q], dz[h + 1][Q];
    if constexpr (StageFirst) {
        V w[h + 1][Q], z[h + 1][Q];
#pragma GCC unroll 64
        for (std::size_t j = 0; j < Q; ++j) {
            V column[P], w_j[h + 1], z_j[h + 1];
#pragma GCC unroll 64
            for (std::size_t r = 0; r < P; ++r) column[r] = x[M::input[r][j]];
            stage<T, P>(column, k, w_j, z_j);
#pragma GCC unroll 64
            for (std::size_t a = 0; a <= h; ++a) w[a][j] = w_j[a];
#pragma GCC unroll 64
            for (std::size_t a = 1; a <= h; ++a) z[a][j] = z_j[a];
        }
        inner(w[0], dw[0]);
#pragma GCC unroll 64
        for (std::size_t a = 1; a <= h; ++a) {
            inner(w[a], dw[a]);
            inner(z[a], dz[a]);
        }
    } else {
        V d[P][Q];
#pragma GCC unroll 64
        for (std::size_t r = 0; r < P; ++r) {
            V row[Q];
#pragma GCC unroll 64
            for (std::size_t j = 0; j < Q; ++j) row[j] = x[M::input[r][j]];
            inner(row, d[r]);
        }
#pragma GCC unroll 64
        for (std::size_t i = 0; i < Q; ++i) {
            V column[P], w_i[h + 1], z_i[h + 1];
#pragma GCC unroll 64
            for (std::size_t r = 0; r < P; ++r) column[r] = d[r][i];
            stage<T, P>(column, k, w_i, z_i);
#pragma GCC unroll 64
            for (std::size_t a = 0; a <= h; ++a) dw[a][i] = w_i[a];
#pragma GCC unroll 64
            for (std::size_t a = 1; a <= h; ++a) dz[a][i] = z_i[a];
        }
    }
#pragma GCC unroll 64
    for (std::size_t n = 0; n < P * Q; ++n) {
        const auto& o = M::outputs[n];
        const V w_value = o.w.sign == 0 ? V{} : dw[o.a][o.w.index];
        const V z_value = o.z.sign == 0 ? V{} : dz[o.a][o.z.index];
        if (o.w.sign == 0) {
            out[n] = o.z.sign > 0 ? z_value : -z_value;
        } else if (o.z.sign == 0) {
            out[n] = o.w.sign > 0 ? w_value : -w_value;
        } else if (o.w.sign > 0) {
            out[n] = o.z.sign > 0 ? w_value + z_value : w_value - z_value;
        } else {
            out[n] = o.z.sign > 0 ? z_value - w_value : -(w_value + z_value);
        }
    }
}

}  // namespace velta::prime_factor
