// The DCT-III networks of the odd lengths 3, 5, 7, 9, 11 and 13, with the
// tables of their constants c_j = cos(pi j / (2N)) and s_j = sin(pi j / (2N)).
//
// The folded scheme (3, 7, 9, 11, 13): with h = u[0]/2 and C(n, k) =
// cos(pi n (2k+1) / (2N)), for k < (N-1)/2
//     E_k = h + sum_{m>=1} C(2m, k) u[2m],   O_k = sum_{m>=1} C(2m-1, k) u[2m-1],
//     y[k] = E_k + O_k,   y[N-1-k] = E_k - O_k,
// and the middle output y[(N-1)/2] = h - u[2] + u[4] - ... . Every coefficient
// is 0, +-1, +-1/2 or +- one table value, found at compile time by folding its
// angle; each product serves both outputs of its pair. The 5-point network
// has an operation order of its own (five_point below).
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "executor.hpp"
#include "kernels/type3_form.hpp"
#include "twiddle.hpp"

namespace velta::dct3_odd {

// A coefficient of the folded scheme: a term left out, the input itself, its
// half, or its product with table[index]; negated or not.
struct Coefficient {
    enum class Kind { Zero, One, Half, Table } kind;
    bool negative;
    std::size_t index;
};

// Where c_j and s_j of the N-point network are held: pairs (c_j, s_j) for
// j = 1, 2, ..., except that the 3-point table holds c_1 alone and the
// 9-point one c_1, s_1, c_2, s_2, c_4, s_4, then c_3 (s_1 = s_3 = 1/2 there
// are literals).
constexpr Coefficient table_cosine(std::size_t n, std::size_t j, bool negative) {
    if (n == 9 && j == 3) return {Coefficient::Kind::Table, negative, 6};
    if (n == 9 && j == 4) return {Coefficient::Kind::Table, negative, 4};
    return {Coefficient::Kind::Table, negative, 2 * (j - 1)};
}
constexpr Coefficient table_sine(std::size_t n, std::size_t j, bool negative) {
    if ((n == 3 && j == 1) || (n == 9 && j == 3)) return {Coefficient::Kind::Half, negative, 0};
    if (n == 9 && j == 4) return {Coefficient::Kind::Table, negative, 5};
    return {Coefficient::Kind::Table, negative, 2 * (j - 1) + 1};
}

// C(n, k) = cos(pi n (2k+1) / (2N)) folded onto a table value: the angle r
// (in units of pi / (2N)) is taken modulo 4N, mirrored into [0, 2N] and then
// into [0, N] with a change of sign; r = 0 is 1, r = N is 0, r < N/2 is c_r
// and r > N/2 is s_{N-r}.
constexpr Coefficient coefficient(std::size_t n, std::size_t input, std::size_t output) {
    std::size_t r = input * (2 * output + 1) % (4 * n);
    if (r > 2 * n) r = 4 * n - r;
    bool negative = false;
    if (r > n) {
        r = 2 * n - r;
        negative = true;
    }
    if (r == 0) return {Coefficient::Kind::One, negative, 0};
    if (r == n) return {Coefficient::Kind::Zero, false, 0};
    return 2 * r < n ? table_cosine(n, r, negative) : table_sine(n, n - r, negative);
}

// The table of the N-point network (both folded and 5-point): one sincospi at
// the double nearest -j/(2N) per j, the cosine kept as it is and the sine
// negated to give s_j; the 5-point table keeps its sines as they come (-s_j).
constexpr std::size_t table_size(std::size_t n) { return n == 3 ? 1 : n == 9 ? 7 : n - 1; }

template <class T, std::size_t N>
void fill_table(T* table) {
    for (std::size_t j = 1; 2 * j < N; ++j) {
        const SinCos<T> sc = sincospi_of<T>(-static_cast<double>(j) / static_cast<double>(2 * N));
        const Coefficient cosine = table_cosine(N, j, false);
        const Coefficient sine = table_sine(N, j, false);
        table[cosine.index] = sc.cos;
        if (sine.kind == Coefficient::Kind::Table) table[sine.index] = N == 5 ? sc.sin : -sc.sin;
    }
}

// |C| u: the input itself, its half, or its product with the table value.
template <class T, Coefficient C, class V>
[[gnu::always_inline]] inline V magnitude_term(V u, const T* table) {
    static_assert(C.kind != Coefficient::Kind::Zero);
    if constexpr (C.kind == Coefficient::Kind::One) {
        return u;
    } else if constexpr (C.kind == Coefficient::Kind::Half) {
        return u * T(0.5);
    } else {
        return table[C.index] * u;
    }
}

// sum + C u, or sum - |C| u, as the coefficient says.
template <class T, Coefficient C, class V>
[[gnu::always_inline]] inline V accumulate(V sum, V u, const T* table) {
    if constexpr (C.kind == Coefficient::Kind::Zero) {
        return sum;
    } else {
        const V term = magnitude_term<T, C>(u, table);
        return C.negative ? sum - term : sum + term;
    }
}

// The first nonzero term of O_k, with its sign.
template <class T, Coefficient C, class V>
[[gnu::always_inline]] inline V first_term(V u, const T* table) {
    const V term = magnitude_term<T, C>(u, table);
    return C.negative ? -term : term;
}

// O_k from its first nonzero term on (C(1, k) is never 0: N is odd).
template <class T, std::size_t N, std::size_t K, class V, std::size_t... M>
[[gnu::always_inline]] inline V odd_sum(const V* u, const T* table, std::index_sequence<M...>) {
    V sum = first_term<T, coefficient(N, 1, K)>(u[1], table);
    ((sum = accumulate<T, coefficient(N, 2 * M + 3, K)>(sum, u[2 * M + 3], table)), ...);
    return sum;
}

template <class T, std::size_t N, std::size_t K, class V, std::size_t... M>
[[gnu::always_inline]] inline V even_sum(V h, const V* u, const T* table, std::index_sequence<M...>) {
    V sum = h;
    ((sum = accumulate<T, coefficient(N, 2 * M + 2, K)>(sum, u[2 * M + 2], table)), ...);
    return sum;
}

template <class T, std::size_t N, std::size_t K, class V>
[[gnu::always_inline]] inline void output_pair(const V* u, V h, const T* table, V* y) {
    constexpr std::size_t half = (N - 1) / 2;
    const V e = even_sum<T, N, K>(h, u, table, std::make_index_sequence<half>{});
    const V o = odd_sum<T, N, K>(u, table, std::make_index_sequence<half - 1>{});
    y[K] = e + o;
    y[N - 1 - K] = e - o;
}

template <class T, std::size_t N, TransformType Kind, class V, std::size_t... K>
[[gnu::always_inline]] inline void folded(const V* u, V* out, const T* table, std::index_sequence<K...>) {
    constexpr std::size_t half = (N - 1) / 2;
    const V h = u[0] * T(0.5);
    V middle = h;
    [&]<std::size_t... M>(std::index_sequence<M...>) {
        ((middle = M % 2 == 0 ? middle - u[2 * M + 2] : middle + u[2 * M + 2]), ...);
    }(std::make_index_sequence<half>{});
    V y[N];
    (output_pair<T, N, K>(u, h, table, y), ...);
    y[half] = middle;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (type3::write<Kind, I % 2 == 1>(out, I, y[I]), ...);
    }(std::make_index_sequence<N>{});
}

// The 5-point network in its own order (w = c_1, -s_1, c_2, -s_2).
template <class T, TransformType Kind, class V>
[[gnu::always_inline]] inline void five_point(const V* in, V* out, const T* w) {
    auto u = [in](std::size_t i) { return type3::read<Kind, 5>(in, i); };
    const V h = u(0) * T(0.5);
    const V a = (h - w[1] * u(4)) + w[2] * u(2);
    const V b = (h - w[2] * u(4)) + w[1] * u(2);
    const V c = w[0] * u(3) + w[3] * u(1);
    const V first = w[0] * u(1);
    const V third = w[3] * u(3);
    const V middle = (h - u(2)) + u(4);
    type3::write<Kind, false>(out, 0, (first + a) - third);
    type3::write<Kind, true>(out, 1, b - c);
    type3::write<Kind, false>(out, 2, middle);
    type3::write<Kind, true>(out, 3, c + b);
    type3::write<Kind, false>(out, 4, (third + a) - first);
}

}  // namespace velta::dct3_odd

namespace velta {

// The odd N-point DCT-III network, or the DST-III when Kind says so.
template <class T, std::size_t N, TransformType Kind = TransformType::Dct3, class V>
[[gnu::always_inline]] inline void odd_dct3(const V* in, V* out, const T* table) {
    if constexpr (N == 5) {
        dct3_odd::five_point<T, Kind>(in, out, table);
    } else {
        // The folded scheme reads its inputs more than once: the reversed
        // block of the DST-III is read into place first.
        V u[N];
        for (std::size_t i = 0; i < N; ++i) u[i] = type3::read<Kind, N>(in, i);
        dct3_odd::folded<T, N, Kind>(u, out, table, std::make_index_sequence<(N - 1) / 2>{});
    }
}

}  // namespace velta
