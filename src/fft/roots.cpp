#include "fft/roots.hpp"

#include <algorithm>

#include "trig_table.hpp"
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

template <class T>
void fill_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out) {
    const std::size_t half = std::min<std::size_t>(out.size(), d / 2 + 1);
    sincospi_table<double>(half, {.step = 2, .offset = 0, .denominator = d}, [&](std::size_t r, SinCos<double> value) {
        out[r] = {static_cast<T>(value.cos), static_cast<T>(-value.sin)};
    });
    for (std::size_t r = half; r < out.size(); ++r) out[r] = out[d - r].conj();
}

template Complex<float> root_of_unity<float>(std::uint64_t, std::uint64_t);
template Complex<double> root_of_unity<double>(std::uint64_t, std::uint64_t);
template void fill_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
template void fill_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);

}  // namespace velta::fft
