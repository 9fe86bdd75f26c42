// sin and cos of pi*x for a fraction formed in double precision: the double
// tables take it as it is, the single tables round it to single precision
// first and use the single-precision evaluation.
#pragma once

#include <type_traits>

#include "trigonometry.hpp"

namespace velta {

template <class T>
SinCos<T> sincospi_of(double fraction) {
    if constexpr (std::is_same_v<T, float>) {
        return sincospi(static_cast<float>(fraction));
    } else {
        return sincospi(fraction);
    }
}

}  // namespace velta
