// The split-radix DCT-III step, written once: inline recursion for the
// networks of 2 to 32 points, and one step over the held 32-point kernel for
// the 64-point stage. Every network computes the unscaled DCT-III
//     X[k] = x[0]/2 + sum_{n>=1} x[n] cos(pi n (2k+1) / (2N)),
// or, read reversed with its odd outputs negated, the DST-III (type3_form.hpp).
//
// For N = 2^k >= 4, h = N/2, M = N/4 and rotation pairs (c_j, s_j) of
// pi (2j+1) / (2N), j < M:
//   E = DCT-III_h(x[0], x[2], ..., x[N-2])
//   A = DCT-III_M(a), a[0] = x[1] + x[1],   a[j] = x[4j-1] + x[4j+1]
//   B = DCT-III_M(b), b[0] = x[N-1] + x[N-1], b[j] = x[N-1-4j] - x[N+1-4j]
//   B'_j = (-1)^j B[j], u_j = c_j A[j] + s_j B'_j, v_j = s_j A[j] - c_j B'_j
//   X[j] = E[j] + u_j,           X[N-1-j] = E[j] - u_j
//   X[h-1-j] = E[h-1-j] + v_j,   X[h+j] = E[h-1-j] - v_j.
// The doubled first elements make up for the halving of the first input
// inside the quarter-length transforms. At N = 4 the quarters are single
// values, taken as they are: nothing is doubled and halved there.
#pragma once

#include <cstddef>
#include <span>

#include "kernels/constants.hpp"
#include "kernels/type3_form.hpp"
#include "twiddle.hpp"

namespace velta {

namespace split_radix {

// One rotation j and its four outputs; j has the parity OddJ, so N-1-j and
// h-1-j have the other one and h+j the same. B' = -B at odd j is taken into
// the signs: c A - s B is c A + s B' exactly.
template <class T, std::size_t N, TransformType Kind, bool OddJ, class V>
[[gnu::always_inline]] inline void rotate_type3(const V* even, const V* a, const V* b, const T* pairs, V* out,
                                                std::size_t j) {
    constexpr std::size_t h = N / 2;
    const T c = pairs[2 * j];
    const T s = pairs[2 * j + 1];
    const V u = OddJ ? c * a[j] - s * b[j] : c * a[j] + s * b[j];
    const V v = OddJ ? s * a[j] + c * b[j] : s * a[j] - c * b[j];
    type3::write<Kind, OddJ>(out, j, even[j] + u);
    type3::write<Kind, !OddJ>(out, N - 1 - j, even[j] - u);
    type3::write<Kind, !OddJ>(out, h - 1 - j, even[h - 1 - j] + v);
    type3::write<Kind, OddJ>(out, h + j, even[h - 1 - j] - v);
}

}  // namespace split_radix

// One step. `half(V* v)` transforms h values in place, `quarter_a(V* v)` and
// `quarter_b(V* v)` M values (a, then b); `pairs` holds c_0, s_0, c_1, ...
// The whole block is read before the first output is written, so `in` may
// equal `out`. The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t N, TransformType Kind, class V, class Half, class QuarterA, class QuarterB>
[[gnu::always_inline]] inline void split_radix_dct3_step(const V* in, V* out, const T* pairs, Half&& half,
                                                         QuarterA&& quarter_a, QuarterB&& quarter_b) {
    static_assert(N >= 4 && (N & (N - 1)) == 0);
    constexpr std::size_t h = N / 2;
    constexpr std::size_t m = N / 4;
    auto x = [in](std::size_t i) { return type3::read<Kind, N>(in, i); };
    V even[h];
    V a[m];
    V b[m];
    for (std::size_t j = 0; j < h; ++j) even[j] = x(2 * j);
    if constexpr (m == 1) {
        a[0] = x(1);
        b[0] = x(N - 1);
    } else {
        a[0] = x(1) + x(1);
        b[0] = x(N - 1) + x(N - 1);
        for (std::size_t j = 1; j < m; ++j) {
            a[j] = x(4 * j - 1) + x(4 * j + 1);
            b[j] = x(N - 1 - 4 * j) - x(N + 1 - 4 * j);
        }
    }
    half(even);
    if constexpr (m > 1) {
        quarter_a(a);
        quarter_b(b);
    }
    // Even and odd j in pairs, so that no parity is tested inside the loop.
    if constexpr (m == 1) {
        split_radix::rotate_type3<T, N, Kind, false>(even, a, b, pairs, out, 0);
    } else {
        for (std::size_t j = 0; j < m; j += 2) {
            split_radix::rotate_type3<T, N, Kind, false>(even, a, b, pairs, out, j);
            split_radix::rotate_type3<T, N, Kind, true>(even, a, b, pairs, out, j + 1);
        }
    }
}

// Where each level of the inline recursion finds its values in the state of
// an N-point network: its own rotation pairs first, then the states of the two
// quarter-length networks (A and B; one state serves both from 32 points on),
// then the state of the half-length one. `size` is the length of the whole state.
template <std::size_t N>
struct SplitRadixDct3Layout;

template <>
struct SplitRadixDct3Layout<1> {
    static constexpr std::size_t size = 0;
};
template <>
struct SplitRadixDct3Layout<2> {
    static constexpr std::size_t size = 0;
};
template <>
struct SplitRadixDct3Layout<4> {
    static constexpr std::size_t own = 0, quarter_a = 2, quarter_b = 2, half = 2, size = 2;
};
template <>
struct SplitRadixDct3Layout<8> {
    static constexpr std::size_t own = 0, quarter_a = 4, quarter_b = 4, half = 4, size = 6;
};
template <>
struct SplitRadixDct3Layout<16> {
    static constexpr std::size_t own = 0, quarter_a = 8, quarter_b = 10, half = 12, size = 18;
};
template <>
struct SplitRadixDct3Layout<32> {
    static constexpr std::size_t own = 0, quarter_a = 16, quarter_b = 16, half = 22, size = 40;
};
// The 64-point stage holds no half: the held 32-point kernel brings its own state.
template <>
struct SplitRadixDct3Layout<64> {
    static constexpr std::size_t own = 0, quarter_a = 32, quarter_b = 32, size = 50;
};

// The type-III network of N = 1, 2, 4, ..., 32 points with the state laid out
// by SplitRadixDct3Layout<N>: the DCT-III, or the DST-III when Kind says so.
template <class T, std::size_t N, TransformType Kind = TransformType::Dct3, class V>
[[gnu::always_inline]] inline void split_radix_dct3(const V* in, V* out, [[maybe_unused]] const T* state) {
    if constexpr (N == 1) {
        out[0] = in[0] * T(0.5);
    } else if constexpr (N == 2) {
        const V e = type3::read<Kind, N>(in, 0) * T(0.5);
        const V t = type3::read<Kind, N>(in, 1) * sqrt_half<T>();
        type3::write<Kind, false>(out, 0, e + t);
        type3::write<Kind, true>(out, 1, e - t);
    } else {
        using Layout = SplitRadixDct3Layout<N>;
        split_radix_dct3_step<T, N, Kind>(
            in, out, state + Layout::own,
            [state](V* v) { split_radix_dct3<T, N / 2>(v, v, state + Layout::half); },
            [state](V* v) { split_radix_dct3<T, N / 4>(v, v, state + Layout::quarter_a); },
            [state](V* v) { split_radix_dct3<T, N / 4>(v, v, state + Layout::quarter_b); });
    }
}

// The rotation pairs (cos, sin) of pi (2j+1) / (2N), j < N/4, each from one
// sincospi at the negated fraction, formed in double as ((2j+1) * -2) / (4N).
template <class T, std::size_t N>
void fill_dct3_rotation_pairs(T* out) {
    for (std::size_t j = 0; j < N / 4; ++j) {
        const SinCos<T> sc = sincospi_of<T>((static_cast<double>(2 * j + 1) * -2.0) / (4.0 * N));
        out[2 * j] = sc.cos;
        out[2 * j + 1] = -sc.sin;
    }
}

// The whole state of the N-point network (of the 64-point stage without its held kernel).
template <class T, std::size_t N>
void fill_split_radix_dct3_state(T* out) {
    if constexpr (N >= 4) {
        using Layout = SplitRadixDct3Layout<N>;
        fill_dct3_rotation_pairs<T, N>(out + Layout::own);
        fill_split_radix_dct3_state<T, N / 4>(out + Layout::quarter_a);
        fill_split_radix_dct3_state<T, N / 4>(out + Layout::quarter_b);
        if constexpr (N < 64) fill_split_radix_dct3_state<T, N / 2>(out + Layout::half);
    }
}

// The 18 values of the 16-point state, which the 32-point network and the
// 64-point stage also hold.
template <class T>
void fill_dct3_kernel16_twiddles(std::span<T, 18> out) {
    fill_split_radix_dct3_state<T, 16>(out.data());
}

}  // namespace velta
