// The odd-radix DCT-IV step written plainly, for the bit tests of the odd
// DCT-IV kernels (blocks of one sample) and of the odd-radix executors.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "complex.hpp"

namespace velta::testing {

// The step of radix p over blocks of M = N/p, in this order:
//  1. the fold: u_0[i] = x[pi + h], u_{1+t}[i] = x[pi + t] + x[pi + p-1-t],
//     u_{1+h+t}[i] = (-1)^i (x[pi + t] - x[pi + p-1-t]), h = (p-1)/2, t < h;
//  2. `inner(u)`: the DCT-IV of length M of each sub-block, in place;
//  3. per row i, for each pair t at d = h - t, with A = V_{1+t}[i],
//     B = V_{1+h+t}[M-1-i] and (c, s) = `rotation(i, d)`, the pair of
//     pi d (2i+1) / (2N): P_d = c A + s B and Q_d = s A - c B; then
//     y[i] = ((V_0[i] + P_1) + P_2) ...,
//     C_a = ((V_0[i] + f_1 P_1) + f_2 P_2) ... and S_a = (g_1 Q_1 + g_2 Q_2) ...
//     with f_d, g_d = `factor(cosine, 2ad)`, cos and sin of pi 2ad / p (a
//     factor 0 leaves its term out; 1 and -1 take the term as it is), and
//     y[2aM + i] = (-1)^a (C_a - S_a), y[2aM - 1 - i] = (-1)^a (C_a + S_a).
template <class T, class Inner, class Rotation, class Factor>
std::vector<T> plain_odd_dct4_step(std::span<const T> x, std::size_t p, Inner inner, Rotation rotation,
                                   Factor factor) {
    const std::size_t n = x.size();
    const std::size_t m = n / p;
    const std::size_t h = (p - 1) / 2;
    std::vector<T> u(n);
    for (std::size_t i = 0; i < m; ++i) {
        u[i] = x[p * i + h];
        for (std::size_t t = 0; t < h; ++t) {
            const T low = x[p * i + t];
            const T high = x[p * i + p - 1 - t];
            u[(1 + t) * m + i] = low + high;
            const T difference = low - high;
            u[(1 + h + t) * m + i] = i % 2 ? -difference : difference;
        }
    }
    inner(u);
    std::vector<T> y(n);
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<T> big_p(h + 1), big_q(h + 1);
        for (std::size_t t = 0; t < h; ++t) {
            const std::size_t d = h - t;
            const T a = u[(1 + t) * m + i];
            const T b = u[(1 + h + t) * m + m - 1 - i];
            const Complex<T> w = rotation(i, d);
            big_p[d] = w.re * a + w.im * b;
            big_q[d] = w.im * a - w.re * b;
        }
        const T middle = u[i];
        T first = middle;
        for (std::size_t d = 1; d <= h; ++d) first = first + big_p[d];
        y[i] = first;
        for (std::size_t a = 1; a <= h; ++a) {
            T cosines = middle;
            T sines = T(0);
            bool sines_started = false;
            for (std::size_t d = 1; d <= h; ++d) {
                if (const T f = factor(true, 2 * a * d); f != T(0)) cosines = cosines + f * big_p[d];
                if (const T g = factor(false, 2 * a * d); g != T(0)) {
                    sines = sines_started ? sines + g * big_q[d] : g * big_q[d];
                    sines_started = true;
                }
            }
            const T minus = cosines - sines;
            const T plus = cosines + sines;
            y[2 * a * m + i] = a % 2 ? -minus : minus;
            y[2 * a * m - 1 - i] = a % 2 ? -plus : plus;
        }
    }
    return y;
}

}  // namespace velta::testing
