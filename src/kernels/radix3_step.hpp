// One radix-3 step of the DCT-II of N = 3M: a fold into three sequences of M
// values, three M-point DCT-IIs (the caller's), and two output recurrences.
//
// The inputs x_m, x_{2M-1-m} and x_{2M+m} enter output k under the angles
// phi, 2 pi k/3 - phi and 2 pi k/3 + phi, phi = pi (2m+1) k / (2N). So the
// sums u give X_{3j}, and the rotated p and q give the pair sums
// X_{3j+1} + X_{3j-1} and X_{3j+2} + X_{3j-2} (X_{-k} standing for X_k,
// hence the halvings at j = 0).
//
// Loops are unrolled 16 trips at a time: the short inner lengths become
// straight-line code, the long ones fewer loop tests.
#pragma once

#include <cstddef>

namespace velta::radix3 {

// Values per twiddle row: cos(f t), sqrt3 sin(f t), cos(2 f t), -sqrt3 sin(2 f t),
// with f = 2m+1 and t = pi/(2N).
inline constexpr std::size_t row_width = 4;

// Writes u, p and q (M values each) from the block x of 3M values; `rows` holds M rows.
// The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t M, class V>
inline void fold(const V* x, const T* rows, V* u, V* p, V* q) {
    constexpr T two = T(2);
#pragma GCC unroll 16
    for (std::size_t m = 0; m < M; ++m) {
        const V a = x[2 * M - 1 - m], b = x[2 * M + m], xm = x[m];
        const V sum = a + b;
        const V c = two * xm - sum;
        const V d = a - b;
        const T* row = rows + row_width * m;
        u[m] = xm + sum;
        p[m] = row[0] * c + row[1] * d;
        q[m] = row[2] * c + row[3] * d;
    }
}

// Writes the 3M outputs from the transforms U, Y and Z of u, p and q.
template <class T, std::size_t M, class V>
inline void recombine(const V* u_hat, const V* y_hat, const V* z_hat, V* out) {
    constexpr T half = T(0.5);
    out[0] = u_hat[0];
    out[1] = y_hat[0] * half;
    out[2] = z_hat[0] * half;
#pragma GCC unroll 16
    for (std::size_t j = 1; j < M; ++j) {
        out[3 * j] = u_hat[j];
        out[3 * j + 1] = y_hat[j] - out[3 * j - 1];
        out[3 * j + 2] = z_hat[j] - out[3 * j - 2];
    }
}

// The whole step with an inline inner transform `inner(in, out)` of M points.
// All inputs are read before the first output is written.
template <class T, std::size_t M, class V, class Inner>
inline void step(const V* x, V* out, const T* rows, Inner&& inner) {
    V u[M], p[M], q[M];
    fold<T, M>(x, rows, u, p, q);
    V u_hat[M], y_hat[M], z_hat[M];
    inner(u, u_hat);
    inner(p, y_hat);
    inner(q, z_hat);
    recombine<T, M>(u_hat, y_hat, z_hat, out);
}

}  // namespace velta::radix3
