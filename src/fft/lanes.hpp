// L complex values side by side in one machine vector (GCC vector extension),
// interleaved as in memory: re0, im0, re1, im1, ... Every lane computes the
// same rounded operations as the scalar Complex<T> code, in the same order, so
// the results are bit for bit those of the scalar code.
#pragma once

#include <cstddef>
#include <cstring>

#include "complex.hpp"

namespace velta::fft {

template <class T, std::size_t L>
struct Lanes {
    static constexpr std::size_t count = L;
    typedef T Vector __attribute__((vector_size(2 * L * sizeof(T))));
    Vector v;

    static Lanes load(const Complex<T>* source) {
        Lanes lanes;
        std::memcpy(&lanes.v, source, sizeof lanes.v);
        return lanes;
    }
    // Lane l from source[l stride].
    static Lanes gather(const Complex<T>* source, std::size_t stride) {
        Complex<T> values[L];
        for (std::size_t l = 0; l < L; ++l) values[l] = source[l * stride];
        return load(values);
    }
    void store(Complex<T>* destination) const { std::memcpy(destination, &v, sizeof v); }

    // (re, im) -> (im, re) in every lane.
    Vector swapped() const {
        if constexpr (L == 1) return __builtin_shufflevector(v, v, 1, 0);
        if constexpr (L == 2) return __builtin_shufflevector(v, v, 1, 0, 3, 2);
        if constexpr (L == 4) return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    }
    Vector real_parts() const {
        if constexpr (L == 1) return __builtin_shufflevector(v, v, 0, 0);
        if constexpr (L == 2) return __builtin_shufflevector(v, v, 0, 0, 2, 2);
        if constexpr (L == 4) return __builtin_shufflevector(v, v, 0, 0, 2, 2, 4, 4, 6, 6);
    }
    Vector imaginary_parts() const {
        if constexpr (L == 1) return __builtin_shufflevector(v, v, 1, 1);
        if constexpr (L == 2) return __builtin_shufflevector(v, v, 1, 1, 3, 3);
        if constexpr (L == 4) return __builtin_shufflevector(v, v, 1, 1, 3, 3, 5, 5, 7, 7);
    }
    // +1 in the real, -1 in the imaginary positions; products with it are exact.
    static Vector conjugating_signs() {
        Vector signs;
        for (std::size_t l = 0; l < L; ++l) signs[2 * l] = T(1), signs[2 * l + 1] = T(-1);
        return signs;
    }

    friend Lanes operator+(Lanes a, Lanes b) { return {a.v + b.v}; }
    friend Lanes operator-(Lanes a, Lanes b) { return {a.v - b.v}; }
    friend Lanes operator*(Lanes a, T s) { return {a.v * s}; }
    // (a.re w.re - a.im w.im, a.re w.im + a.im w.re): the second product of the
    // real part enters as a.im (-w.im), which rounds to the negated product.
    friend Lanes operator*(Lanes a, Lanes w) {
        const Vector turned = w.swapped() * -conjugating_signs();
        return {a.real_parts() * w.v + a.imaginary_parts() * turned};
    }
};

// Multiplication by -i: (re, im) -> (im, -re); exact.
template <class T>
inline Complex<T> times_minus_i(Complex<T> a) {
    return {a.im, -a.re};
}

template <class T, std::size_t L>
inline Lanes<T, L> times_minus_i(Lanes<T, L> a) {
    return {a.swapped() * Lanes<T, L>::conjugating_signs()};
}

}  // namespace velta::fft
