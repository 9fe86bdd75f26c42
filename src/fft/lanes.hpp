// L complex values side by side in one machine vector (GCC vector extension),
// interleaved as in memory: re0, im0, re1, im1, ... Every lane computes the
// same rounded operations as the scalar Complex<T> code, in the same order, so
// the results are bit for bit those of the scalar code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "complex.hpp"

// The butterflies only run fast when every step is inlined into the pass loop,
// where the values stay in registers.
#define VELTA_FFT_INLINE inline __attribute__((always_inline))

namespace velta::fft {

template <class T, std::size_t L>
struct Lanes {
    typedef T Vector __attribute__((vector_size(2 * L * sizeof(T))));
    Vector v;

    VELTA_FFT_INLINE static Lanes load(const Complex<T>* source) {
        Lanes lanes;
        std::memcpy(&lanes.v, source, sizeof lanes.v);
        return lanes;
    }
    // Lane l from source[l stride], assembled in registers from halves.
    VELTA_FFT_INLINE static Lanes gather(const Complex<T>* source, std::size_t stride) {
        if constexpr (L == 1) {
            return load(source);
        } else {
            const auto low = Lanes<T, L / 2>::gather(source, stride).v;
            const auto high = Lanes<T, L / 2>::gather(source + stride * (L / 2), stride).v;
            if constexpr (L == 2) return {__builtin_shufflevector(low, high, 0, 1, 2, 3)};
            if constexpr (L == 4) return {__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7)};
        }
    }
    // Rows l < L of L complex values, row l at source + l stride, loaded as
    // columns: lane l of columns[t] holds value t of row l. Built from loads of
    // half rows and shuffles within 16-byte halves; transposing whole loaded
    // rows took shuffles across halves, which cost several operations each on
    // processors that split 32-byte vectors (radix-8 pass over 8 blocks of
    // 8 points: 1.14 -> 0.74 ns per point in single).
    VELTA_FFT_INLINE static void load_transposed(const Complex<T>* source, std::size_t stride, Lanes* columns) {
        if constexpr (L <= 2) {
            for (std::size_t t = 0; t < L; ++t) columns[t] = gather(source + t, stride);
        } else if constexpr (L == 4) {
            // Values (t, t+1) of rows l and l+2 side by side, then their first
            // and second values interleaved within each half.
            using Half = typename Lanes<T, 2>::Vector;
            for (std::size_t t = 0; t < L; t += 2) {
                Vector pair[2];
                for (std::size_t l = 0; l < 2; ++l) {
                    const Half low = Lanes<T, 2>::load(source + l * stride + t).v;
                    const Half high = Lanes<T, 2>::load(source + (l + 2) * stride + t).v;
                    pair[l] = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
                }
                columns[t].v = __builtin_shufflevector(pair[0], pair[1], 0, 1, 8, 9, 4, 5, 12, 13);
                columns[t + 1].v = __builtin_shufflevector(pair[0], pair[1], 2, 3, 10, 11, 6, 7, 14, 15);
            }
        }
    }
    VELTA_FFT_INLINE void store(Complex<T>* destination) const { std::memcpy(destination, &v, sizeof v); }

    // (re, im) -> (im, re) in every lane.
    VELTA_FFT_INLINE Vector swapped() const {
        if constexpr (L == 1) return __builtin_shufflevector(v, v, 1, 0);
        if constexpr (L == 2) return __builtin_shufflevector(v, v, 1, 0, 3, 2);
        if constexpr (L == 4) return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    }
    // The lanes in reverse order, each complex value kept whole.
    VELTA_FFT_INLINE Lanes reversed() const {
        if constexpr (L == 1) return *this;
        if constexpr (L == 2) return {__builtin_shufflevector(v, v, 2, 3, 0, 1)};
        if constexpr (L == 4) return {__builtin_shufflevector(v, v, 6, 7, 4, 5, 2, 3, 0, 1)};
    }
    VELTA_FFT_INLINE Lanes conj() const { return {imaginary_negated(v)}; }
    // x with the sign bit of every imaginary (Part = 1) or real (Part = 0)
    // position flipped: exact, and an integer operation, which leaves the
    // floating-point units to the butterflies.
    template <std::size_t Part>
    VELTA_FFT_INLINE static Vector part_negated(Vector x) {
        using Bits = std::conditional_t<sizeof(T) == sizeof(std::uint64_t), std::uint64_t, std::uint32_t>;
        typedef Bits BitVector __attribute__((vector_size(sizeof(Vector))));
        BitVector sign_bits{};
        for (std::size_t l = 0; l < L; ++l) sign_bits[2 * l + Part] = Bits{1} << (8 * sizeof(Bits) - 1);
        return reinterpret_cast<Vector>(reinterpret_cast<BitVector>(x) ^ sign_bits);
    }
    VELTA_FFT_INLINE static Vector imaginary_negated(Vector x) { return part_negated<1>(x); }
    VELTA_FFT_INLINE friend Lanes operator+(const Lanes& a, const Lanes& b) { return {a.v + b.v}; }
    VELTA_FFT_INLINE friend Lanes operator-(const Lanes& a, const Lanes& b) { return {a.v - b.v}; }
    VELTA_FFT_INLINE friend Lanes operator*(const Lanes& a, T s) { return {a.v * s}; }
    // The product with a twiddle w given as real_pair = (w.re, w.re) and
    // signed_imaginary = (-w.im, w.im) per lane: (a.re w.re + a.im (-w.im),
    // a.im w.re + a.re w.im), which rounds exactly as a * w of Complex<T>.
    VELTA_FFT_INLINE Lanes turned_by(const Lanes& real_pair, const Lanes& signed_imaginary) const {
        return {v * real_pair.v + swapped() * signed_imaginary.v};
    }
};

// The product with a constant w, rounded as a * w of Complex<T>.
template <class T>
VELTA_FFT_INLINE Complex<T> times_constant(Complex<T> a, Complex<T> w) {
    return a * w;
}

template <class T, std::size_t L>
VELTA_FFT_INLINE Lanes<T, L> times_constant(const Lanes<T, L>& a, Complex<T> w) {
    Lanes<T, L> real_pair;
    Lanes<T, L> signed_imaginary;
    for (std::size_t l = 0; l < L; ++l) {
        real_pair.v[2 * l] = w.re, real_pair.v[2 * l + 1] = w.re;
        signed_imaginary.v[2 * l] = -w.im, signed_imaginary.v[2 * l + 1] = w.im;
    }
    return a.turned_by(real_pair, signed_imaginary);
}

// Multiplication by -i: (re, im) -> (im, -re); exact.
template <class T>
VELTA_FFT_INLINE Complex<T> times_minus_i(Complex<T> a) {
    return {a.im, -a.re};
}

template <class T, std::size_t L>
VELTA_FFT_INLINE Lanes<T, L> times_minus_i(const Lanes<T, L>& a) {
    return {Lanes<T, L>::imaginary_negated(a.swapped())};
}

}  // namespace velta::fft
