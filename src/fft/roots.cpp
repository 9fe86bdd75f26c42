#include "fft/roots.hpp"

#include "trigonometry.hpp"

namespace velta::fft {

template <class T>
Complex<T> root_of_unity(std::uint64_t r, std::uint64_t d) {
    r %= d;
    // e^(-2 pi i r/d) = cos(pi x) - i sin(pi x) with x = 2r/d, taken in (-1, 1]
    // so that the argument of sincospi is as small as it can be.
    const bool upper_half = r > d - r;
    const std::uint64_t folded = upper_half ? d - r : r;
    const double x = static_cast<double>(2 * folded) / static_cast<double>(d);
    const SinCos<double> value = sincospi(x);
    const double imaginary = upper_half ? value.sin : -value.sin;
    return {static_cast<T>(value.cos), static_cast<T>(imaginary)};
}

template Complex<float> root_of_unity<float>(std::uint64_t, std::uint64_t);
template Complex<double> root_of_unity<double>(std::uint64_t, std::uint64_t);

}  // namespace velta::fft
