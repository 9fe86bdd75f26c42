// Roots of unity for the engine's tables, from the library's sin/cos of pi x.
#pragma once

#include <cstdint>

#include "complex.hpp"

namespace velta::fft {

// e^(-2 pi i r/d) for d >= 1, evaluated in double precision and rounded to T.
// The angle is reduced exactly in integers first, so conjugate entries
// (r and d - r) come out exact conjugates.
template <class T>
Complex<T> root_of_unity(std::uint64_t r, std::uint64_t d);

extern template Complex<float> root_of_unity<float>(std::uint64_t, std::uint64_t);
extern template Complex<double> root_of_unity<double>(std::uint64_t, std::uint64_t);

}  // namespace velta::fft
