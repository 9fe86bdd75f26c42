// The split-radix DCT-II step, written once: inline recursion for the kernels
// of 2 to 64 points, and one step over held kernels for the 128-, 256- and
// 512-point stages.
//
// For N = 2^k >= 4, h = N/2, L = N/4 and rotation pairs (c_j, s_j) of
// (2j+1)pi/(2N), j < L:
//   s_j = x_j + x_{N-1-j}, d_j = x_j - x_{N-1-j}                    (j < h)
//   u_j = c_j d_j + s_j d_{h-1-j},  v_j = c_j d_{h-1-j} - s_j d_j    (j < L)
//   w_{L-1-j} = (-1)^j v_j
//   E = DCT-II_h(s), U = DCT-II_L(u), W = DCT-II_L(w)
//   X_{2k} = E_k, X_1 = U_0, X_{N-1} = -W_0,
//   X_{4t+3} = U_{t+1} + g_t, X_{4t+5} = U_{t+1} - g_t  with g_t = (-1)^t W_{L-1-t}.
// The even outputs are the half-length transform of the sums, the odd ones
// the DCT-IV of the differences built from two quarter-length transforms.
#pragma once

#include <cstddef>
#include <span>

#include "kernels/constants.hpp"
#include "trig_table.hpp"

namespace velta {

namespace split_radix {

// Fold the mirrored pairs j and h-1-j and rotate their differences. The
// quarter-length buffer gets -w, that is -v_j for even j and v_j for odd j,
// formed as the reversed difference where negated: its transform is then -W
// exactly, and the negations of W in the outputs become plain sums and differences.
template <class T, std::size_t N, bool OddJ, class V>
[[gnu::always_inline]] inline void fold_and_rotate(const V* in, const T* pairs, V* sums, V* rotated, std::size_t j) {
    constexpr std::size_t h = N / 2;
    sums[j] = in[j] + in[N - 1 - j];
    sums[h - 1 - j] = in[h - 1 - j] + in[h + j];
    const V d_low = in[j] - in[N - 1 - j];
    const V d_high = in[h - 1 - j] - in[h + j];
    const T c = pairs[2 * j];
    const T s = pairs[2 * j + 1];
    rotated[j] = c * d_low + s * d_high;
    rotated[h - 1 - j] = OddJ ? c * d_high - s * d_low : s * d_low - c * d_high;
}

// Outputs 4t+3 .. 4t+6 from E, U and minus_w = -W: g_t = (-1)^t W_{L-1-t},
// its sign taken into the sum and the difference.
template <std::size_t N, bool OddT, class V>
[[gnu::always_inline]] inline void recombine(const V* e, const V* u, const V* minus_w, V* out, std::size_t t) {
    constexpr std::size_t l = N / 4;
    const V g = minus_w[l - 1 - t];
    out[4 * t + 3] = OddT ? u[t + 1] + g : u[t + 1] - g;
    out[4 * t + 4] = e[2 * t + 2];
    out[4 * t + 5] = OddT ? u[t + 1] - g : u[t + 1] + g;
    out[4 * t + 6] = e[2 * t + 3];
}

}  // namespace split_radix

// One step. `half(V* v)` transforms h values in place; `quarter_u(V* v)` and
// `quarter_w(V* v)` transform L values in place (u, and -w). `pairs` holds c_0, s_0, c_1, ...
// `in` may equal `out`. Loops run over even and odd indices in pairs, so that
// no parity is tested inside them. The samples V are T, or several blocks side
// by side in lanes.
template <class T, std::size_t N, class V, class Half, class QuarterU, class QuarterW>
[[gnu::always_inline]] inline void split_radix_dct2_step(const V* in, V* out, const T* pairs, Half&& half,
                                                         QuarterU&& quarter_u, QuarterW&& quarter_w) {
    static_assert(N >= 4 && (N & (N - 1)) == 0);
    constexpr std::size_t h = N / 2;
    constexpr std::size_t l = N / 4;
    V sums[h];
    // u_0 .. u_{L-1}, then -w_0 .. -w_{L-1}
    V rotated[h];
    if constexpr (l == 1) {
        split_radix::fold_and_rotate<T, N, false>(in, pairs, sums, rotated, 0);
    } else {
        for (std::size_t j = 0; j < l; j += 2) {
            split_radix::fold_and_rotate<T, N, false>(in, pairs, sums, rotated, j);
            split_radix::fold_and_rotate<T, N, true>(in, pairs, sums, rotated, j + 1);
        }
    }
    half(sums);
    quarter_u(rotated);
    quarter_w(rotated + l);
    const V* e = sums;
    const V* u = rotated;
    const V* minus_w = rotated + l;
    out[0] = e[0];
    out[1] = u[0];
    out[2] = e[1];
    if constexpr (l >= 2) {
        // t = 0 .. L-2: pairs of an even and an odd t, then the last, even, t.
        for (std::size_t t = 0; t + 2 < l; t += 2) {
            split_radix::recombine<N, false>(e, u, minus_w, out, t);
            split_radix::recombine<N, true>(e, u, minus_w, out, t + 1);
        }
        split_radix::recombine<N, false>(e, u, minus_w, out, l - 2);
    }
    out[N - 1] = minus_w[0];
}

// Where each level of the inline recursion finds its values in the state of
// an N-point kernel: its own rotation pairs, and the states of the half-length
// transform and of the two quarter-length ones (U and W). Nested states overlap
// where they hold the same values; `size` is the length of the whole state.
template <std::size_t N>
struct SplitRadixLayout;

template <>
struct SplitRadixLayout<2> {
    static constexpr std::size_t size = 0;
};
template <>
struct SplitRadixLayout<4> {
    static constexpr std::size_t own = 0, half = 0, quarter_u = 0, quarter_w = 0, size = 2;
};
template <>
struct SplitRadixLayout<8> {
    static constexpr std::size_t own = 2, half = 0, quarter_u = 0, quarter_w = 0, size = 6;
};
template <>
struct SplitRadixLayout<16> {
    static constexpr std::size_t own = 8, half = 0, quarter_u = 0, quarter_w = 6, size = 16;
};
template <>
struct SplitRadixLayout<32> {
    static constexpr std::size_t own = 16, half = 0, quarter_u = 32, quarter_w = 32, size = 38;
};
template <>
struct SplitRadixLayout<64> {
    static constexpr std::size_t own = 0, half = 48, quarter_u = 32, quarter_w = 32, size = 86;
};

// The unscaled DCT-II of N = 1, 2, 4, ..., 64 points with the state laid out by SplitRadixLayout<N>.
template <class T, std::size_t N, class V>
[[gnu::always_inline]] inline void split_radix_dct2(const V* in, V* out, [[maybe_unused]] const T* state) {
    if constexpr (N == 1) {
        out[0] = in[0];
    } else if constexpr (N == 2) {
        const V a = in[0];
        const V b = in[1];
        out[0] = a + b;
        out[1] = (a - b) * sqrt_half<T>();
    } else {
        using Layout = SplitRadixLayout<N>;
        split_radix_dct2_step<T, N>(
            in, out, state + Layout::own,
            [state](V* v) __attribute__((always_inline)) { split_radix_dct2<T, N / 2>(v, v, state + Layout::half); },
            [state](V* v) __attribute__((always_inline)) { split_radix_dct2<T, N / 4>(v, v, state + Layout::quarter_u); },
            [state](V* v) __attribute__((always_inline)) { split_radix_dct2<T, N / 4>(v, v, state + Layout::quarter_w); });
    }
}

// The rotation pairs (cos, sin) of (2j+1)pi/(2N), j < N/4, each from
// sincospi at the negated (exact, dyadic) fraction.
template <class T, std::size_t N>
void fill_rotation_pairs(T* out) {
    sincospi_table<T>(
        N / 4, {.step = -2, .offset = -1, .denominator = 2 * N},
        [](std::size_t j) { return -static_cast<T>(2 * j + 1) / static_cast<T>(2 * N); },
        [&](std::size_t j, SinCos<T> sc) {
            out[2 * j] = sc.cos;
            out[2 * j + 1] = -sc.sin;
        });
}

// The whole state of the N-point inline kernel.
template <class T, std::size_t N>
void fill_split_radix_state(T* out) {
    if constexpr (N >= 4) {
        using Layout = SplitRadixLayout<N>;
        fill_rotation_pairs<T, N>(out + Layout::own);
        fill_split_radix_state<T, N / 2>(out + Layout::half);
        fill_split_radix_state<T, N / 4>(out + Layout::quarter_u);
        fill_split_radix_state<T, N / 4>(out + Layout::quarter_w);
    }
}

// The states of the 16- and 32-point kernels, also the leading values of
// other kernels' tables.
template <class T>
void fill_dct2_kernel16_twiddles(std::span<T, 16> out) {
    fill_split_radix_state<T, 16>(out.data());
}

template <class T>
void fill_dct2_kernel32_twiddles(std::span<T, 38> out) {
    fill_split_radix_state<T, 32>(out.data());
}

}  // namespace velta
