// Block evaluations of the fixed-length DST-II kernels,
//     X_k = sum_n x_n sin(pi (2n+1)(k+1) / (2N)),
// on the symmetric fold s_n = x_n + x_{N-1-n}, d_n = x_n - x_{N-1-n}: the even
// outputs take the sums (and the middle sample of an odd length), the odd
// outputs the differences. `c` is the kernel's state of (cos, sin) pairs in
// the order of dst2_state.hpp; every input is read before an output is
// written, so `x` and `out` may be the same block. The samples V are T, or
// several blocks side by side in lanes.
#pragma once

#include <cstddef>

#include "kernels/constants.hpp"

namespace velta::dst2 {

// sin(pi/3), correctly rounded (not the value held by the DCT-II kernels).
template <class T>
constexpr T sin_pi_over_3() {
    if constexpr (sizeof(T) == 8) {
        return 0.8660254037844386;
    } else {
        return 0.8660254f;
    }
}

template <std::size_t N>
struct Block;

template <>
struct Block<2> {
    template <class T, class V>
    static void run(const V* x, V* out, const T*) {
        constexpr T root_half = sqrt_half<T>();
        const V x0 = x[0], x1 = x[1];
        out[0] = root_half * (x0 + x1);
        out[1] = x0 - x1;
    }
};

template <>
struct Block<3> {
    template <class T, class V>
    static void run(const V* x, V* out, const T*) {
        constexpr T half = T(0.5);
        constexpr T sin_third = sin_pi_over_3<T>();
        const V s0 = x[0] + x[2], d0 = x[0] - x[2], m = x[1];
        out[0] = m + half * s0;
        out[1] = sin_third * d0;
        out[2] = s0 - m;
    }
};

// State: cos, sin of pi/8.
template <>
struct Block<4> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        constexpr T root_half = sqrt_half<T>();
        const T cos8 = c[0], sin8 = c[1];
        const V s0 = x[0] + x[3], s1 = x[1] + x[2];
        const V d0 = x[0] - x[3], d1 = x[1] - x[2];
        out[0] = sin8 * s0 + cos8 * s1;
        out[1] = root_half * (d0 + d1);
        out[2] = cos8 * s0 - sin8 * s1;
        out[3] = d0 - d1;
    }
};

// State: cos, sin of pi/10, 3pi/10.
template <>
struct Block<5> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        const T cos10 = c[0], sin10 = c[1], cos310 = c[2], sin310 = c[3];
        const V s0 = x[0] + x[4], s1 = x[1] + x[3], m = x[2];
        const V d0 = x[0] - x[4], d1 = x[1] - x[3];
        out[0] = m + sin10 * s0 + sin310 * s1;
        out[2] = sin310 * s0 + sin10 * s1 - m;
        out[4] = m + s0 - s1;
        out[1] = cos310 * d0 + cos10 * d1;
        out[3] = cos10 * d0 - cos310 * d1;
    }
};

// State: cos, sin of pi/12.
template <>
struct Block<6> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        constexpr T root_half = sqrt_half<T>();
        constexpr T half = T(0.5);
        constexpr T sin_third = sin_pi_over_3<T>();
        const T cos12 = c[0], sin12 = c[1];
        const V s0 = x[0] + x[5], s1 = x[1] + x[4], s2 = x[2] + x[3];
        const V d0 = x[0] - x[5], d1 = x[1] - x[4], d2 = x[2] - x[3];
        const V t = root_half * s1;
        out[0] = t + sin12 * s0 + cos12 * s2;
        out[2] = t + root_half * (s0 - s2);
        out[4] = cos12 * s0 - t + sin12 * s2;
        out[1] = d1 + half * (d2 + d0);
        out[3] = sin_third * (d0 - d2);
        out[5] = d2 + (d0 - d1);
    }
};

// State: cos, sin of pi/14, pi/7, 3pi/14.
template <>
struct Block<7> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        const T cos14 = c[0], sin14 = c[1], cos7 = c[2], sin7 = c[3], cos314 = c[4], sin314 = c[5];
        const V s0 = x[0] + x[6], s1 = x[1] + x[5], s2 = x[2] + x[4], m = x[3];
        const V d0 = x[0] - x[6], d1 = x[1] - x[5], d2 = x[2] - x[4];
        out[0] = m + sin14 * s0 + sin314 * s1 + cos7 * s2;
        out[2] = sin314 * s0 - m + cos7 * s1 - sin14 * s2;
        out[4] = m + cos7 * s0 - sin14 * s1 - sin314 * s2;
        out[6] = s2 + (s0 - s1) - m;
        out[1] = sin7 * d0 + cos14 * d1 + cos314 * d2;
        out[3] = cos314 * d0 + sin7 * d1 - cos14 * d2;
        out[5] = cos14 * d0 - cos314 * d1 + sin7 * d2;
    }
};

// State: cos, sin of pi/8, pi/16, 3pi/16. The differences are folded once
// more, so the odd outputs are a 4-point DST-II of the pairs.
template <>
struct Block<8> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        constexpr T root_half = sqrt_half<T>();
        const T cos8 = c[0], sin8 = c[1], cos16 = c[2], sin16 = c[3], cos316 = c[4], sin316 = c[5];
        const V s0 = x[0] + x[7], s1 = x[1] + x[6], s2 = x[2] + x[5], s3 = x[3] + x[4];
        const V d0 = x[0] - x[7], d1 = x[1] - x[6], d2 = x[2] - x[5], d3 = x[3] - x[4];
        const V p = d0 + d3, q = d1 + d2, u = d0 - d3, v = d1 - d2;
        out[0] = sin16 * s0 + sin316 * s1 + cos316 * s2 + cos16 * s3;
        out[2] = sin316 * s0 + cos16 * s1 + sin16 * s2 - cos316 * s3;
        out[4] = cos316 * s0 + sin16 * s1 - cos16 * s2 + sin316 * s3;
        out[6] = cos16 * s0 - cos316 * s1 + sin316 * s2 - sin16 * s3;
        out[1] = sin8 * p + cos8 * q;
        out[5] = cos8 * p - sin8 * q;
        out[3] = root_half * (u + v);
        out[7] = u - v;
    }
};

// State: cos, sin of pi/18, pi/9, pi/6, 2pi/9; 1/2 and sin(pi/3) are the
// state's sin(pi/6) and cos(pi/6).
template <>
struct Block<9> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        const T cos18 = c[0], sin18 = c[1], cos9 = c[2], sin9 = c[3];
        const T cos6 = c[4], sin6 = c[5], cos29 = c[6], sin29 = c[7];
        const V s0 = x[0] + x[8], s1 = x[1] + x[7], s2 = x[2] + x[6], s3 = x[3] + x[5], m = x[4];
        const V d0 = x[0] - x[8], d1 = x[1] - x[7], d2 = x[2] - x[6], d3 = x[3] - x[5];
        const V w = cos6 * d1;
        out[0] = m + sin6 * s1 + sin18 * s0 + cos29 * s2 + cos9 * s3;
        out[2] = s1 - m + sin6 * (s2 + s0 - s3);
        out[4] = m + sin6 * s1 + cos29 * s0 - cos9 * s2 - sin18 * s3;
        out[6] = cos9 * s0 - sin6 * s1 - sin18 * s2 - m + cos29 * s3;
        out[8] = m + s2 + (s0 - s1) - s3;
        out[1] = w + sin9 * d0 + cos18 * d2 + sin29 * d3;
        out[3] = w + sin29 * d0 - sin9 * d2 - cos18 * d3;
        out[5] = cos6 * (d3 + (d0 - d2));
        out[7] = cos18 * d0 - w + sin29 * d2 - sin9 * d3;
    }
};

// State: cos, sin of pi/32, 3pi/32, 5pi/32, 7pi/32, pi/8, pi/16, 3pi/16, pi/8.
// The even outputs are an 8-point DST-IV of the sums, the odd ones an 8-point
// DST-II of the differences; the first pi/8 pair serves the odd outputs, the
// second the even ones.
template <>
struct Block<16> {
    template <class T, class V>
    static void run(const V* x, V* out, const T* c) {
        constexpr T root_half = sqrt_half<T>();
        V s[8], d[8];
        for (std::size_t n = 0; n < 8; ++n) {
            s[n] = x[n] + x[15 - n];
            d[n] = x[n] - x[15 - n];
        }
        const T c0 = c[0], r0 = c[1], c1 = c[2], r1 = c[3], c2 = c[4], r2 = c[5], c3 = c[6], r3 = c[7];
        const T odd_cos8 = c[8], odd_sin8 = c[9], cos16 = c[10], sin16 = c[11], cos316 = c[12], sin316 = c[13];
        const T even_cos8 = c[14], even_sin8 = c[15];

        // Even outputs: four rotations of sum pairs, then two more stages.
        const V p0 = c0 * s[0] - r0 * s[7], q0 = -(c0 * s[7] + r0 * s[0]);
        const V p1 = r1 * s[6] - c1 * s[1], q1 = c1 * s[6] + r1 * s[1];
        const V p2 = c2 * s[2] - r2 * s[5], q2 = -(c2 * s[5] + r2 * s[2]);
        const V p3 = r3 * s[4] - c3 * s[3], q3 = c3 * s[4] + r3 * s[3];
        const V p03 = p0 + p3, p12 = p1 + p2, q03 = q0 - q3, q21 = q2 - q1;
        const V a = root_half * (p03 - p12), g = root_half * (q03 - q21);
        const V pd = p0 - p3, pe = p2 - p1, qs = q3 + q0, qt = q1 + q2;
        const V e = even_cos8 * pd - even_sin8 * pe, f = -even_sin8 * qs - even_cos8 * qt;
        const V e2 = even_sin8 * pd + even_cos8 * pe, f2 = -even_cos8 * qs + even_sin8 * qt;

        // Odd outputs: the differences folded again.
        const V pp0 = d[0] + d[7], pp1 = d[1] + d[6], pp2 = d[2] + d[5], pp3 = d[3] + d[4];
        const V qq0 = d[0] - d[7], qq1 = d[1] - d[6], qq2 = d[2] - d[5], qq3 = d[3] - d[4];
        const V ra = cos16 * pp0 - sin16 * pp3, rb = -(cos16 * pp3 + sin16 * pp0);
        const V re = sin316 * pp2 - cos316 * pp1, rf = cos316 * pp2 + sin316 * pp1;
        const V a2 = root_half * (ra - re), b2 = root_half * (rf + rb);
        const V q03o = qq0 + qq3, q12o = qq1 + qq2, q03d = qq0 - qq3, q21d = qq2 - qq1;

        out[14] = p12 + p03;
        out[0] = -(q21 + q03);
        out[6] = a + g;
        out[8] = a - g;
        out[10] = e - f;
        out[12] = e + f;
        out[2] = e2 - f2;
        out[4] = e2 + f2;
        out[13] = re + ra;
        out[1] = rf - rb;
        out[5] = a2 + b2;
        out[9] = a2 - b2;
        out[3] = odd_sin8 * q03o + odd_cos8 * q12o;
        out[11] = odd_cos8 * q03o - odd_sin8 * q12o;
        out[15] = q03d + q21d;
        out[7] = root_half * (q03d - q21d);
    }
};

}  // namespace velta::dst2
