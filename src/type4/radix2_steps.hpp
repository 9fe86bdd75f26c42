// The two passes of the radix-2 DCT-IV around two DCT-IIs of half the length,
// shared by the executors over a planned DCT-II and by the even kernels,
// which run them around an inline DCT-II network.
//
// For even N, H = N/2 and (c_j, s_j) = (cos, sin) of pi (2j+1) / (4N), j < H:
//   u[j]     = x[j] c_j + x[N-1-j] s_j
//   u[N-1-j] = (-1)^j (x[j] s_j - x[N-1-j] c_j)
//   U1 = DCT-II_H(u[0, H)), U2 = DCT-II_H(u[H, N))
//   y[0] = U1[0], y[N-1] = U2[0],
//   y[2k-1] = U1[k] + a_k U2[H-k], y[2k] = U1[k] - a_k U2[H-k]  (k = 1 .. H-1, a_k = (-1)^(k+H)).
// Every sign is exact, so each output is one rounded sum or difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "lanes.hpp"
#include "trig_table.hpp"
#include "type4/dst_fold.hpp"

namespace velta::dct4_radix2 {

// The H pairs (c_j, s_j), cosine first: sincospi at -(2j+1)/(4N), formed as
// ((2j+1) * -2) / (8N) in double (and rounded to single for the single tables),
// the sine negated.
template <class T>
void fill_pairs(T* pairs, std::size_t n) {
    sincospi_table<T>(n / 2, {.step = -4, .offset = -2, .denominator = 8 * static_cast<std::uint64_t>(n)},
                      [pairs](std::size_t j, SinCos<T> sc) {
                          pairs[2 * j] = sc.cos;
                          pairs[2 * j + 1] = -sc.sin;
                      });
}

// Pairs j .. j+Width-1 of the pre-rotation (Width 1 or lanes::count<T>);
// `pairs` holds c_0, s_0, c_1, s_1, ...; `j` is even when Width > 1. The
// samples V are T, or (Width 1) several blocks side by side in lanes, read
// through Access (dst_fold.hpp).
template <class T, std::size_t Width, class Access, class V>
[[gnu::always_inline]] inline void rotate_pairs(const V* x, V* u, const T* pairs, std::size_t n, std::size_t j) {
    if constexpr (Width == 1) {
        const V low = Access::template load<T, 1>(x, n, j);
        const V high = Access::template load<T, 1>(x, n, n - 1 - j);
        const T c = pairs[2 * j];
        const T s = pairs[2 * j + 1];
        u[j] = low * c + high * s;
        const V turned = low * s - high * c;
        u[n - 1 - j] = (j & 1) ? -turned : turned;
    } else {
        using lanes::Vector;
        // Lane l: x[j+l], x[N-1-j-l] and the pair of j+l.
        const Vector<T> low = Access::template load<T, Width>(x, n, j);
        const Vector<T> high = lanes::reverse<T>(Access::template load<T, Width>(x, n, n - j - Width));
        const Vector<T> first = lanes::load(pairs + 2 * j);
        const Vector<T> second = lanes::load(pairs + 2 * j + Width);
        const Vector<T> c = lanes::even_lanes<T>(first, second);
        const Vector<T> s = lanes::odd_lanes<T>(first, second);
        lanes::store(u + j, low * c + high * s);
        const Vector<T> turned = (low * s - high * c) * lanes::alternating<T>;
        lanes::store(u + n - j - Width, lanes::reverse<T>(turned));
    }
}

// The pre-rotation of one block of N = 2H samples into u, several pairs at a
// time (samples of several blocks side by side: one pair at a time).
template <class T, class Access = dct4_access::Direct, class V>
[[gnu::always_inline]] inline void pre_rotate(const V* x, V* u, const T* pairs, std::size_t n) {
    constexpr std::size_t width = std::is_same_v<V, T> ? lanes::count<T> : 1;
    const std::size_t half = n / 2;
    const std::size_t whole = half - half % width;
    for (std::size_t j = 0; j < whole; j += width) rotate_pairs<T, width, Access>(x, u, pairs, n, j);
    for (std::size_t j = whole; j < half; ++j) rotate_pairs<T, 1, Access>(x, u, pairs, n, j);
}

// Outputs 2k-1 and 2k for k .. k+Width-1 (k >= 1), written through Access.
template <class T, std::size_t Width, class Access, class V>
[[gnu::always_inline]] inline void assemble_pairs(const V* u1, const V* u2, V* y, std::size_t half, std::size_t k) {
    if constexpr (Width == 1) {
        const V front = u1[k];
        const V back = u2[half - k];
        // a_k = +1 when k + H is even.
        if (((k + half) & 1) == 0) {
            Access::template store<T, 1>(y, 2 * k - 1, front + back);
            Access::template store<T, 1>(y, 2 * k, front - back);
        } else {
            Access::template store<T, 1>(y, 2 * k - 1, front - back);
            Access::template store<T, 1>(y, 2 * k, front + back);
        }
    } else {
        using lanes::Vector;
        const Vector<T> front = lanes::load(u1 + k);
        // Lane l: a_{k+l} U2[H-k-l]; the sign pattern starts at a_k.
        Vector<T> back = lanes::reverse<T>(lanes::load(u2 + half - k - (Width - 1))) * lanes::alternating<T>;
        if ((k + half) & 1) back = -back;
        const Vector<T> sum = front + back;
        const Vector<T> difference = front - back;
        Access::template store_pairs<T>(y, 2 * k - 1, sum, difference);
    }
}

// The outputs of one block from U1 = u[0, H) and U2 = u[H, N), several pairs
// at a time (samples of several blocks side by side: one pair at a time),
// written through Access.
template <class T, class Access = dct4_access::Direct, class V>
[[gnu::always_inline]] inline void assemble(const V* u, V* y, std::size_t n) {
    constexpr std::size_t width = std::is_same_v<V, T> ? lanes::count<T> : 1;
    const std::size_t half = n / 2;
    const V* u1 = u;
    const V* u2 = u + half;
    Access::template store<T, 1>(y, 0, u1[0]);
    Access::template store<T, 1>(y, n - 1, u2[0]);
    // k runs from 1 to H-1.
    const std::size_t whole = 1 + (half - 1) - (half - 1) % width;
    for (std::size_t k = 1; k < whole; k += width) assemble_pairs<T, width, Access>(u1, u2, y, half, k);
    for (std::size_t k = whole; k < half; ++k) assemble_pairs<T, 1, Access>(u1, u2, y, half, k);
}

}  // namespace velta::dct4_radix2
