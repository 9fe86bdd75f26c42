// Constants shared by the fixed-length kernels of several kinds.
#pragma once

#include <type_traits>

#include "trigonometry.hpp"

namespace velta {

// The constant as T: its double or its single value, each written out.
template <class T>
constexpr T of_precision(double double_value, float single_value) {
    if constexpr (std::is_same_v<T, double>) {
        return double_value;
    } else {
        return single_value;
    }
}

// sqrt(1/2), correctly rounded.
template <class T>
constexpr T sqrt_half() {
    return of_precision<T>(0.7071067811865476, 0.70710677f);
}

// sqrt(2), correctly rounded.
template <class T>
constexpr T sqrt2() {
    return of_precision<T>(1.4142135623730951, 1.4142135f);
}

// sqrt(3), correctly rounded (double bits 0x3ffbb67ae8584caa, float bits 0x3fddb3d7).
template <class T>
constexpr T sqrt3() {
    return of_precision<T>(1.7320508075688772, 1.7320508f);
}

// sin(pi/3) = cos(pi/6) as the kernels that hold it store it. Double: the cosine
// of sincospi at the double nearest -1/6, 0.8660254037844387, one unit in the
// last place above the correctly rounded sqrt(3)/2; the kernels' outputs are
// defined with it. Single: the correctly rounded sqrt(3)/2.
template <class T>
T held_sin_pi_over_3() {
    if constexpr (std::is_same_v<T, double>) {
        return sincospi(-1.0 / 6.0).cos;
    } else {
        return 0.8660253882408142f;
    }
}

}  // namespace velta
