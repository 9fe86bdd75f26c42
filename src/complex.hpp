// An interleaved complex value (real part first) with plainly rounded arithmetic:
// no special-case handling of infinities, so every product is two products and a sum.
#pragma once

namespace velta {

template <class T>
struct Complex {
    T re;
    T im;

    friend constexpr Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
    friend constexpr Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
    friend constexpr Complex operator*(Complex a, Complex b) {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
    friend constexpr Complex operator*(Complex a, T s) { return {a.re * s, a.im * s}; }
    constexpr Complex conj() const { return {re, -im}; }
    friend constexpr bool operator==(Complex a, Complex b) = default;
};

}  // namespace velta
