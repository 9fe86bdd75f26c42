// Roots of unity for the engine's tables, from the library's sin/cos of pi x.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "complex.hpp"

namespace velta::fft {

// out[r] = e^(-2 pi i r/d) for every r < out.size() <= d, each evaluated in
// double precision and rounded to T. Only the first eighth of the circle (a
// quarter where d is even but no multiple of 8, a half where d is odd) is evaluated, by the
// table generator; every further root is an earlier one with its parts
// swapped or negated, exactly, by the symmetries
//     w(d/4 - r) = -i conj w(r),  w(d/2 - r) = -conj w(r),  w(d - r) = conj w(r)
// of w(r) = e^(-2 pi i r/d).
//
// Where the plan's sharing (plan_sharing.hpp) holds the evaluated roots of d
// or of 2d, they are taken from there, the same bits.
template <class T>
void fill_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out);

// fill_roots_of_unity, the evaluated roots then offered to the plan's sharing.
template <class T>
void fill_and_offer_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out);

// The most bytes fill_and_offer_roots_of_unity(d, out) keeps in the plan's
// sharing for an `out` of `count` roots: the evaluated roots, in double.
std::size_t offered_roots_bytes(std::uint64_t d, std::size_t count);

extern template void fill_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
extern template void fill_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);
extern template void fill_and_offer_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
extern template void fill_and_offer_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);

}  // namespace velta::fft
