// Direct O(N^2) sums of the unscaled transforms in long double, the reference
// every numerical test compares against. Angles are reduced exactly in
// integers before the long double cosine, so large N keeps full accuracy.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace velta::reference {

using Real = long double;

// cos(pi * numerator / denominator) with the numerator reduced modulo 2*denominator.
inline Real cos_pi_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t reduced = numerator % (2 * denominator);
    return std::cos(std::numbers::pi_v<Real> * static_cast<Real>(reduced) / static_cast<Real>(denominator));
}

inline Real sin_pi_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t reduced = numerator % (2 * denominator);
    return std::sin(std::numbers::pi_v<Real> * static_cast<Real>(reduced) / static_cast<Real>(denominator));
}

// X[k] = sum x[n] cos(pi (2n+1) k / (2N))
template <class T>
std::vector<Real> dct2(std::span<const T> x) {
    const std::size_t n = x.size();
    std::vector<Real> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        Real sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += static_cast<Real>(x[i]) * cos_pi_ratio((2 * i + 1) * k, 2 * n);
        out[k] = sum;
    }
    return out;
}

// X[k] = sum x[n] sin(pi (2n+1) (k+1) / (2N))
template <class T>
std::vector<Real> dst2(std::span<const T> x) {
    const std::size_t n = x.size();
    std::vector<Real> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        Real sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += static_cast<Real>(x[i]) * sin_pi_ratio((2 * i + 1) * (k + 1), 2 * n);
        out[k] = sum;
    }
    return out;
}

// Relative RMS error of `actual` against `expected`.
template <class T>
double relative_rms_error(std::span<const T> actual, const std::vector<Real>& expected) {
    Real error = 0;
    Real norm = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Real d = static_cast<Real>(actual[i]) - expected[i];
        error += d * d;
        norm += expected[i] * expected[i];
    }
    if (norm == 0) return static_cast<double>(std::sqrt(error));
    return static_cast<double>(std::sqrt(error / norm));
}

}  // namespace velta::reference
