// Direct evaluation of the unscaled DCT-II of an odd length N as straight-line
// code, shared by the odd kernels and by every kernel that repeats an odd
// transform inline (butterflies, prime-factor and radix kernels).
//
// Folding each sample with its mirror about the middle sample x_m (m = (N-1)/2),
// u_j = x_{m-j} + x_{m+j} and v_j = x_{m-j} - x_{m+j}, leaves
//     X_0 = x_m + (u_1 + ... + u_m)
//     X_k = (-1)^(k/2)     (x_m + sum_j cos(pi j k / N) u_j)   for even k
//     X_k = (-1)^((k-1)/2) (sum_j sin(pi j k / N) v_j)          for odd k
// Each cosine and sine is reduced to a signed table constant C_a or S_a
// (a <= m), so equal magnitudes always use the same constant; a sum is formed
// in increasing j and the bracket is negated as a whole.
//
// Block functions take the input block and the output block (`in` may equal
// `out`: everything is read before anything is written).
#pragma once

#include <cstddef>
#include <utility>

#include "kernels/constants.hpp"
#include "kernels/odd_dct2_constants.hpp"

namespace velta {

namespace odd_dct2 {

enum class Factor { Zero, PlusOne, MinusOne, PlusTable, MinusTable };

// A coefficient of the folded sums: 0, +-1 or +- the table constant of index a.
struct Coefficient {
    Factor factor;
    std::size_t a;
};

// cos(pi j k / N) as a signed C_a.
constexpr Coefficient cosine_coefficient(std::size_t n, std::size_t j, std::size_t k) {
    std::size_t a = (j * k) % (2 * n);
    if (a > n) a = 2 * n - a;
    if (a == 0) return {Factor::PlusOne, 0};
    if (a == n) return {Factor::MinusOne, 0};
    if (2 * a < n) return {Factor::PlusTable, a};
    return {Factor::MinusTable, n - a};
}

// sin(pi j k / N) as a signed S_a.
constexpr Coefficient sine_coefficient(std::size_t n, std::size_t j, std::size_t k) {
    std::size_t a = (j * k) % (2 * n);
    bool negative = false;
    if (a >= n) {
        a -= n;
        negative = true;
    }
    if (a == 0) return {Factor::Zero, 0};
    if (2 * a > n) a = n - a;
    if (2 * a == n) return {negative ? Factor::MinusOne : Factor::PlusOne, 0};
    return {negative ? Factor::MinusTable : Factor::PlusTable, a};
}

template <class T, std::size_t N>
constexpr T cos_constant(std::size_t a) {
    return of_precision<T>(OddDct2Constants<N>::cos64[a - 1], OddDct2Constants<N>::cos32[a - 1]);
}

template <class T, std::size_t N>
constexpr T sin_constant(std::size_t a) {
    return of_precision<T>(OddDct2Constants<N>::sin64[a - 1], OddDct2Constants<N>::sin32[a - 1]);
}

// +-C_a, +-S_a (or +-1, 0) of a cosine or sine coefficient, as T.
template <class T, std::size_t N>
constexpr T signed_constant(Coefficient c, bool cosine) {
    switch (c.factor) {
        case Factor::Zero: return T(0);
        case Factor::PlusOne: return T(1);
        case Factor::MinusOne: return T(-1);
        case Factor::PlusTable: return cosine ? cos_constant<T, N>(c.a) : sin_constant<T, N>(c.a);
        case Factor::MinusTable: return cosine ? -cos_constant<T, N>(c.a) : -sin_constant<T, N>(c.a);
    }
    return T(0);
}

template <std::size_t N, bool Cosine, std::size_t K, std::size_t J>
constexpr Coefficient coefficient() {
    return Cosine ? cosine_coefficient(N, J, K) : sine_coefficient(N, J, K);
}

template <class T, std::size_t N, bool Cosine>
constexpr T table_constant(std::size_t a) {
    return Cosine ? cos_constant<T, N>(a) : sin_constant<T, N>(a);
}

// acc +- c_J * w[J] (or +- w[J], or nothing) for the coefficient of output K.
template <class T, std::size_t N, bool Cosine, std::size_t K, std::size_t J, class V>
inline void accumulate(V& acc, const V* w) {
    constexpr Coefficient c = coefficient<N, Cosine, K, J>();
    constexpr T value = c.a == 0 ? T(0) : table_constant<T, N, Cosine>(c.a);
    if constexpr (c.factor == Factor::PlusOne) {
        acc = acc + w[J];
    } else if constexpr (c.factor == Factor::MinusOne) {
        acc = acc - w[J];
    } else if constexpr (c.factor == Factor::PlusTable) {
        acc = acc + value * w[J];
    } else if constexpr (c.factor == Factor::MinusTable) {
        acc = acc - value * w[J];
    }
}

// sum_j coefficient_j * w[j] for j = 1 .. m, in increasing j. The j = 1 term
// of every output is a genuine table product: N is odd and 0 < K < N.
template <class T, std::size_t N, bool Cosine, std::size_t K, class V, std::size_t... J>
inline V folded_sum(const V* w, std::index_sequence<J...>) {
    constexpr Coefficient first = coefficient<N, Cosine, K, 1>();
    static_assert(first.factor == Factor::PlusTable || first.factor == Factor::MinusTable);
    constexpr T first_value = table_constant<T, N, Cosine>(first.a);
    V acc = first.factor == Factor::PlusTable ? first_value * w[1] : -(first_value * w[1]);
    (accumulate<T, N, Cosine, K, J + 2>(acc, w), ...);
    return acc;
}

template <class T, std::size_t N, std::size_t K, class V>
inline V output(V middle, const V* u, const V* v) {
    constexpr std::size_t m = (N - 1) / 2;
    V bracket;
    if constexpr (K % 2 == 0) {
        bracket = middle + folded_sum<T, N, true, K>(u, std::make_index_sequence<m - 1>{});
    } else {
        bracket = folded_sum<T, N, false, K>(v, std::make_index_sequence<m - 1>{});
    }
    if constexpr (K % 4 >= 2) {
        return -bracket;
    } else {
        return bracket;
    }
}

template <class T, std::size_t N, class V, std::size_t... K>
inline void write_outputs(V middle, const V* u, const V* v, V* out, std::index_sequence<K...>) {
    ((out[K + 1] = output<T, N, K + 1>(middle, u, v)), ...);
}

}  // namespace odd_dct2

// The folded direct evaluation for odd N >= 5 with the constants of
// OddDct2Constants<N>. The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t N, class V>
inline void folded_dct2(const V* in, V* out) {
    static_assert(N % 2 == 1 && N >= 5);
    constexpr std::size_t m = (N - 1) / 2;
    // Index 0 unused so that u[j], v[j] read as in the formulas.
    V u[m + 1];
    V v[m + 1];
    const V middle = in[m];
    for (std::size_t j = 1; j <= m; ++j) {
        u[j] = in[m - j] + in[m + j];
        v[j] = in[m - j] - in[m + j];
    }
    V sum = u[1];
    for (std::size_t j = 2; j <= m; ++j) sum = sum + u[j];
    out[0] = middle + sum;
    odd_dct2::write_outputs<T, N>(middle, u, v, out, std::make_index_sequence<N - 1>{});
}

// The 3-point variant with the held s = sin(pi/3): X_2 is formed directly
// (not as a negated bracket), so an all-zero block gives +0 everywhere.
template <class T, class V>
inline void dct2_3(const V* in, V* out, T s) {
    const V sum = in[0] + in[2];
    const V difference = in[0] - in[2];
    const V middle = in[1];
    out[0] = middle + sum;
    out[1] = s * difference;
    out[2] = T(0.5) * sum - middle;
}

}  // namespace velta
