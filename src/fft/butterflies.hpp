// Forward DFT butterflies of small radix on values held in registers. Each
// takes the p inputs a[0 ... p-1] and leaves a[j] = sum_m a[m] e^(-2 pi i jm/p).
#pragma once

#include <cstddef>

#include "complex.hpp"

namespace velta::fft {

// Multiplication by -i: (re, im) -> (im, -re); exact.
template <class T>
inline Complex<T> times_minus_i(Complex<T> a) {
    return {a.im, -a.re};
}

template <class T>
struct Radix2 {
    static constexpr std::size_t radix = 2;
    void operator()(Complex<T>* a) const {
        const Complex<T> sum = a[0] + a[1];
        const Complex<T> difference = a[0] - a[1];
        a[0] = sum;
        a[1] = difference;
    }
};

template <class T>
inline void radix4_butterfly(Complex<T>& a0, Complex<T>& a1, Complex<T>& a2, Complex<T>& a3) {
    const Complex<T> t0 = a0 + a2;
    const Complex<T> t1 = a0 - a2;
    const Complex<T> t2 = a1 + a3;
    const Complex<T> t3 = times_minus_i(a1 - a3);
    a0 = t0 + t2;
    a1 = t1 + t3;
    a2 = t0 - t2;
    a3 = t1 - t3;
}

template <class T>
struct Radix4 {
    static constexpr std::size_t radix = 4;
    void operator()(Complex<T>* a) const { radix4_butterfly(a[0], a[1], a[2], a[3]); }
};

// Two radix-4 butterflies on the even and the odd inputs, joined by the
// eighth roots of unity; `root_half` is cos(pi/4) = sin(pi/4).
template <class T>
struct Radix8 {
    static constexpr std::size_t radix = 8;
    T root_half;

    void operator()(Complex<T>* a) const {
        Complex<T> e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6];
        Complex<T> o0 = a[1], o1 = a[3], o2 = a[5], o3 = a[7];
        radix4_butterfly(e0, e1, e2, e3);
        radix4_butterfly(o0, o1, o2, o3);
        // o1 e^(-i pi/4), o2 e^(-i pi/2), o3 e^(-3i pi/4).
        const Complex<T> w1{(o1.re + o1.im) * root_half, (o1.im - o1.re) * root_half};
        const Complex<T> w2 = times_minus_i(o2);
        const Complex<T> w3{(o3.im - o3.re) * root_half, (-o3.re - o3.im) * root_half};
        a[0] = e0 + o0;
        a[4] = e0 - o0;
        a[1] = e1 + w1;
        a[5] = e1 - w1;
        a[2] = e2 + w2;
        a[6] = e2 - w2;
        a[3] = e3 + w3;
        a[7] = e3 - w3;
    }
};

// An odd radix p through the symmetric pairs s_m = a[m] + a[p-m] and
// d_m = a[m] - a[p-m]: with t = a0 + sum_m s_m cos(2 pi jm/p) and
// u = sum_m d_m sin(2 pi jm/p), y[j] = t - i u and y[p-j] = t + i u.
// `cosines` and `sines` hold those values at [(j-1) h + (m-1)], h = (p-1)/2.
template <class T>
inline void odd_radix_butterfly(std::size_t p, const T* cosines, const T* sines, Complex<T>* a, Complex<T>* sums,
                                Complex<T>* differences) {
    const std::size_t h = (p - 1) / 2;
    Complex<T> total = a[0];
#pragma GCC unroll 16
    for (std::size_t m = 1; m <= h; ++m) {
        sums[m] = a[m] + a[p - m];
        differences[m] = a[m] - a[p - m];
        total = total + sums[m];
    }
#pragma GCC unroll 16
    for (std::size_t j = 1; j <= h; ++j) {
        Complex<T> t = a[0];
        Complex<T> u{T(0), T(0)};
        const T* c = cosines + (j - 1) * h;
        const T* s = sines + (j - 1) * h;
#pragma GCC unroll 16
        for (std::size_t m = 1; m <= h; ++m) {
            t = t + sums[m] * c[m - 1];
            u = u + differences[m] * s[m - 1];
        }
        a[j] = {t.re + u.im, t.im - u.re};
        a[p - j] = {t.re - u.im, t.im + u.re};
    }
    a[0] = total;
}

// The odd radices with a fixed size, so the compiler unrolls them completely.
template <class T, std::size_t P>
struct OddRadix {
    static constexpr std::size_t radix = P;
    static constexpr std::size_t half = (P - 1) / 2;
    T cosines[half * half];
    T sines[half * half];

    void operator()(Complex<T>* a) const {
        Complex<T> sums[half + 1];
        Complex<T> differences[half + 1];
        odd_radix_butterfly(P, cosines, sines, a, sums, differences);
    }
};

}  // namespace velta::fft
