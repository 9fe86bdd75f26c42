// Roots of unity for the engine's tables, from the library's sin/cos of pi x.
#pragma once

#include <cstdint>
#include <span>

#include "complex.hpp"

namespace velta::fft {

// e^(-2 pi i r/d) for d >= 1, evaluated in double precision and rounded to T.
// The angle is reduced exactly in integers first, so conjugate entries
// (r and d - r) come out exact conjugates.
template <class T>
Complex<T> root_of_unity(std::uint64_t r, std::uint64_t d);

// out[r] = root_of_unity<T>(r, d) for every r < out.size() <= d, at a few
// nanoseconds an entry: the first half from the table generator, the rest as
// their conjugates.
template <class T>
void fill_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out);

extern template Complex<float> root_of_unity<float>(std::uint64_t, std::uint64_t);
extern template Complex<double> root_of_unity<double>(std::uint64_t, std::uint64_t);
extern template void fill_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
extern template void fill_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);

}  // namespace velta::fft
