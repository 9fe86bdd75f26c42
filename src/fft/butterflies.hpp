// Forward DFT butterflies of small radix on values held in registers. Each
// takes the p inputs a[0 ... p-1] and leaves a[j] = sum_m a[m] e^(-2 pi i jm/p).
// The value type C is Complex<T> or Lanes<T, L> (several transforms side by
// side); both round the same operations in the same order.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "fft/lanes.hpp"

namespace velta::fft {

struct Radix2 {
    static constexpr std::size_t radix = 2;
    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        const C sum = a[0] + a[1];
        const C difference = a[0] - a[1];
        a[0] = sum;
        a[1] = difference;
    }
};

template <class C>
VELTA_FFT_INLINE void radix4_butterfly(C& a0, C& a1, C& a2, C& a3) {
    const C t0 = a0 + a2;
    const C t1 = a0 - a2;
    const C t2 = a1 + a3;
    const C t3 = times_minus_i(a1 - a3);
    a0 = t0 + t2;
    a1 = t1 + t3;
    a2 = t0 - t2;
    a3 = t1 - t3;
}

struct Radix4 {
    static constexpr std::size_t radix = 4;
    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        radix4_butterfly(a[0], a[1], a[2], a[3]);
    }
};

// Two radix-4 butterflies on the even and the odd inputs, joined by the
// eighth roots of unity; `root_half` is cos(pi/4) = sin(pi/4).
template <class T>
struct Radix8 {
    static constexpr std::size_t radix = 8;
    T root_half;

    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        C e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6];
        C o0 = a[1], o1 = a[3], o2 = a[5], o3 = a[7];
        radix4_butterfly(e0, e1, e2, e3);
        radix4_butterfly(o0, o1, o2, o3);
        // o1 e^(-i pi/4) = ((re + im) r, (im - re) r), o2 e^(-i pi/2) = -i o2,
        // o3 e^(-3i pi/4) = ((im - re) r, (-re - im) r).
        const C w1 = (o1 + times_minus_i(o1)) * root_half;
        const C w2 = times_minus_i(o2);
        const C w3 = (times_minus_i(o3) - o3) * root_half;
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
template <class T, class C>
VELTA_FFT_INLINE void odd_radix_butterfly(std::size_t p, const T* cosines, const T* sines, C* a, C* sums,
                                          C* differences) {
    const std::size_t h = (p - 1) / 2;
    C total = a[0];
#pragma GCC unroll 16
    for (std::size_t m = 1; m <= h; ++m) {
        sums[m] = a[m] + a[p - m];
        differences[m] = a[m] - a[p - m];
        total = total + sums[m];
    }
#pragma GCC unroll 16
    for (std::size_t j = 1; j <= h; ++j) {
        const T* c = cosines + (j - 1) * h;
        const T* s = sines + (j - 1) * h;
        C t = a[0] + sums[1] * c[0];
        C u = differences[1] * s[0];
#pragma GCC unroll 16
        for (std::size_t m = 2; m <= h; ++m) {
            t = t + sums[m] * c[m - 1];
            u = u + differences[m] * s[m - 1];
        }
        const C turned = times_minus_i(u);
        a[j] = t + turned;
        a[p - j] = t - turned;
    }
    a[0] = total;
}

// An odd radix fixed at compile time (3, 5, 7, 11, 13, 17), so the compiler
// unrolls it completely. Up to 7 it holds its constants, which the pass then
// keeps in registers; from 11 on no register file holds them, and copying
// them into every pass cost more than loading them (17 points: 400 -> 180 ns
// in double).
// odd_radix_butterfly for one transform alone (lanes of one value): t and u
// side by side in one vector of two values, (s_m, d_m) times the pair
// ((cos, cos), (sin, sin)) of (j, m) at coefficient_pairs[2 ((j-1) h + m-1)],
// one product and one sum per step where there were two of each. Every lane
// rounds as t or u there does (the -0 that starts u's lane leaves a sum as it
// is), so the bits are the same.
template <class T>
VELTA_FFT_INLINE void odd_radix_single(std::size_t p, const Complex<T>* coefficient_pairs, Lanes<T, 1>* a,
                                       Lanes<T, 2>* sums_and_differences) {
    using Two = Lanes<T, 2>;
    const std::size_t h = (p - 1) / 2;
    Lanes<T, 1> total = a[0];
#pragma GCC unroll 16
    for (std::size_t m = 1; m <= h; ++m) {
        const Lanes<T, 1> sum = a[m] + a[p - m];
        const Lanes<T, 1> difference = a[m] - a[p - m];
        total = total + sum;
        sums_and_differences[m] = {__builtin_shufflevector(sum.v, difference.v, 0, 1, 2, 3)};
    }
    const Two start = {__builtin_shufflevector(a[0].v, typename Lanes<T, 1>::Vector{T(-0.0), T(-0.0)}, 0, 1, 2, 3)};
#pragma GCC unroll 16
    for (std::size_t j = 1; j <= h; ++j) {
        const Complex<T>* pairs = coefficient_pairs + 2 * (j - 1) * h;
        Two both = Two{sums_and_differences[1].v * Two::load(pairs).v} + start;
#pragma GCC unroll 16
        for (std::size_t m = 2; m <= h; ++m)
            both = both + Two{sums_and_differences[m].v * Two::load(pairs + 2 * (m - 1)).v};
        const Lanes<T, 1> t = {__builtin_shufflevector(both.v, both.v, 0, 1)};
        const Lanes<T, 1> turned = times_minus_i(Lanes<T, 1>{__builtin_shufflevector(both.v, both.v, 2, 3)});
        a[j] = t + turned;
        a[p - j] = t - turned;
    }
    a[0] = total;
}

// The largest odd radix whose constants (2 ((p-1)/2)^2 values) a pass keeps in registers.
inline constexpr std::size_t largest_held_radix = 7;

template <class T, std::size_t P>
struct OddRadix {
    static constexpr std::size_t radix = P;
    static constexpr std::size_t half = (P - 1) / 2;
    static constexpr bool holds_constants = P <= largest_held_radix;
    using Table = std::conditional_t<holds_constants, std::array<T, half * half>, const T*>;
    Table cosines;
    Table sines;
    // From 11 on, the constants as odd_radix_single reads them.
    const Complex<T>* coefficient_pairs = nullptr;

    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        if constexpr (!holds_constants && std::is_same_v<C, Lanes<T, 1>>) {
            Lanes<T, 2> sums_and_differences[half + 1];
            odd_radix_single(P, coefficient_pairs, a, sums_and_differences);
        } else {
            C sums[half + 1];
            C differences[half + 1];
            odd_radix_butterfly(P, &cosines[0], &sines[0], a, sums, differences);
        }
    }
};

// Twelve points as three by four, by Good and Thomas: 3 and 4 share no
// factor, so input m = (4 m1 + 3 m2) mod 12 and output j = (4 j1 + 9 j2) mod 12
// make the DFT of 12 one of 3 over m1 for each m2, then one of 4 over m2 for
// each j1, with no twiddles between them. One pass of it replaces a twiddled
// radix-3 pass and a radix-4 one (complex 96, passes 3, 4, 8 -> 12, 8).
template <class T>
struct Radix12 {
    static constexpr std::size_t radix = 12;
    OddRadix<T, 3> three;

    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        C b[4][3];
#pragma GCC unroll 4
        for (std::size_t m2 = 0; m2 < 4; ++m2) {
#pragma GCC unroll 3
            for (std::size_t m1 = 0; m1 < 3; ++m1) b[m2][m1] = a[(4 * m1 + 3 * m2) % 12];
            three(b[m2]);
        }
#pragma GCC unroll 3
        for (std::size_t j1 = 0; j1 < 3; ++j1) {
            radix4_butterfly(b[0][j1], b[1][j1], b[2][j1], b[3][j1]);
#pragma GCC unroll 4
            for (std::size_t j2 = 0; j2 < 4; ++j2) a[(4 * j1 + 9 * j2) % 12] = b[j2][j1];
        }
    }
};

// An odd prime radix known only at run time, up to `capacity`.
template <class T, std::size_t Capacity>
struct GenericOddRadix {
    static constexpr std::size_t radix = 0;
    static constexpr std::size_t capacity = Capacity;
    std::size_t p;
    const T* cosines;
    const T* sines;

    template <class C>
    VELTA_FFT_INLINE void operator()(C* a) const {
        C sums[Capacity / 2 + 1];
        C differences[Capacity / 2 + 1];
        odd_radix_butterfly(p, cosines, sines, a, sums, differences);
    }
};

}  // namespace velta::fft
