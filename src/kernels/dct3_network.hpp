// The DCT-III network of every fixed length, by its scheme:
//     Dct3Network<N>::table_size          values of its constant table
//     Dct3Network<N>::fill<T>(table)       computes them
//     Dct3Network<N>::run<T, Kind>(in, out, table)
// transforms one block (in may equal out): the unscaled DCT-III, x[0] halved,
// or with Kind = Dst3 the DST-III of the reversed form (type3_form.hpp).
// Longer networks run shorter ones written into their own code.
#pragma once

#include <bit>
#include <cstddef>

#include "executor.hpp"
#include "kernels/dct3_composition.hpp"
#include "kernels/dct3_odd.hpp"
#include "kernels/split_radix_dct3.hpp"

namespace velta {

template <std::size_t N>
struct Dct3Network;

// 2, 4, 8, 16, 32: the split-radix step unrolled.
template <std::size_t N>
    requires(N >= 2 && N <= 32 && std::has_single_bit(N))
struct Dct3Network<N> {
    static constexpr std::size_t table_size = SplitRadixDct3Layout<N>::size;
    template <class T>
    static void fill(T* table) {
        fill_split_radix_dct3_state<T, N>(table);
    }
    template <class T, TransformType Kind = TransformType::Dct3, class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* table) {
        split_radix_dct3<T, N, Kind>(in, out, table);
    }
};

// 3, 5, 7, 9, 11, 13: the folded scheme (5 in its own order).
template <std::size_t N>
    requires(N == 3 || N == 5 || N == 7 || N == 9 || N == 11 || N == 13)
struct Dct3Network<N> {
    static constexpr std::size_t table_size = dct3_odd::table_size(N);
    template <class T>
    static void fill(T* table) {
        dct3_odd::fill_table<T, N>(table);
    }
    template <class T, TransformType Kind = TransformType::Dct3, class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* table) {
        odd_dct3<T, N, Kind>(in, out, table);
    }
};

// Twice an odd length: rows of 2, columns of the odd network.
template <> struct Dct3Network<6> : Dct3Composition<2, 3, true> {};
template <> struct Dct3Network<10> : Dct3Composition<2, 5, true> {};
template <> struct Dct3Network<14> : Dct3Composition<2, 7, true> {};
template <> struct Dct3Network<18> : Dct3Composition<2, 9, true> {};
template <> struct Dct3Network<26> : Dct3Composition<2, 13, true> {};

// Prime-factor compositions: <rows, columns, the rows' table first>.
template <> struct Dct3Network<12> : Dct3Composition<4, 3, true> {};
template <> struct Dct3Network<15> : Dct3Composition<3, 5, false> {};
template <> struct Dct3Network<20> : Dct3Composition<4, 5, false> {};
template <> struct Dct3Network<21> : Dct3Composition<3, 7, false> {};
template <> struct Dct3Network<24> : Dct3Composition<3, 8, false> {};
template <> struct Dct3Network<28> : Dct3Composition<4, 7, true> {};
template <> struct Dct3Network<30> : Dct3Composition<5, 6, true> {};
template <> struct Dct3Network<35> : Dct3Composition<5, 7, true> {};
template <> struct Dct3Network<36> : Dct3Composition<4, 9, true> {};

// The DST-III networks: the DCT-III network of the same length on the reversed
// block with the odd outputs negated (bit for bit the DCT-III's), except the
// 5-point one, a direct evaluation of its own.
template <std::size_t N>
struct Dst3Network {
    static constexpr std::size_t table_size = Dct3Network<N>::table_size;
    template <class T>
    static void fill(T* table) {
        Dct3Network<N>::fill(table);
    }
    template <class T, class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* table) {
        Dct3Network<N>::template run<T, TransformType::Dst3>(in, out, table);
    }
};

// With w = cos(pi/10), sin(pi/10), cos(pi/5), sin(pi/5), e = x[4]/2, and
// sin(3pi/10) = cos(pi/5), sin(2pi/5) = cos(pi/10), X[2] = x[0] - x[2] + x[4]/2.
template <>
struct Dst3Network<5> {
    static constexpr std::size_t table_size = 4;
    template <class T>
    static void fill(T* table) {
        for (std::size_t j = 1; j <= 2; ++j) {
            const SinCos<T> sc = sincospi_of<T>(-static_cast<double>(j) / 10.0);
            table[2 * (j - 1)] = sc.cos;
            table[2 * (j - 1) + 1] = -sc.sin;
        }
    }
    template <class T, class V>
    [[gnu::always_inline]] static void run(const V* x, V* out, const T* w) {
        const T c1 = w[0], s1 = w[1], c2 = w[2], s2 = w[3];
        const V e = x[4] * T(0.5);
        const V y0 = s1 * x[0] + (s2 * x[1] + (c2 * x[2] + (c1 * x[3] + e)));
        const V y1 = c2 * x[0] + (c1 * x[1] + (s1 * x[2] + (x[3] * (-s2) - e)));
        const V y2 = (x[0] - x[2]) + e;
        const V y3 = c2 * x[0] + ((s1 * x[2] + (s2 * x[3] - e)) - c1 * x[1]);
        const V y4 = s1 * x[0] + ((c2 * x[2] + (e - c1 * x[3])) - s2 * x[1]);
        out[0] = y0;
        out[1] = y1;
        out[2] = y2;
        out[3] = y3;
        out[4] = y4;
    }
};

}  // namespace velta
