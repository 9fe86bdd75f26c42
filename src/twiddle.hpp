// Twiddle factors: sin and cos of pi*x for a fraction formed in double
// precision, and the quarter-sample table the FFT-based executors share.
#pragma once

#include <cstddef>
#include <type_traits>

#include "complex.hpp"
#include "error.hpp"
#include "memory.hpp"
#include "trigonometry.hpp"

namespace velta {

// The double tables take the fraction as it is; the single tables round it to
// single precision first and use the single-precision evaluation.
template <class T>
SinCos<T> sincospi_of(double fraction) {
    if constexpr (std::is_same_v<T, float>) {
        return sincospi(static_cast<float>(fraction));
    } else {
        return sincospi(fraction);
    }
}

// e^(-i pi k / (2N)) for k < N, each from sincospi at (k * -2) / (4N) formed in
// double, or OutOfMemory(N).
template <class T>
Result<Table<Complex<T>>> quarter_sample_twiddles(std::size_t n);

extern template Result<Table<Complex<float>>> quarter_sample_twiddles<float>(std::size_t);
extern template Result<Table<Complex<double>>> quarter_sample_twiddles<double>(std::size_t);

}  // namespace velta
