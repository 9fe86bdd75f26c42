// A direct DFT in long double for the engine's tests: exact integer angle
// reduction, and a sampled set of bins for lengths too large for O(n^2).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "complex.hpp"

namespace velta::fft_reference {

using Real = long double;
using Value = Complex<Real>;

// The sanitizer run sets VELTA_SLOW_TESTS=0: big cases shrink there.
inline bool slow_tests_enabled() {
    const char* flag = std::getenv("VELTA_SLOW_TESTS");
    return flag == nullptr || std::string(flag) != "0";
}

// Uniform values in [-1, 1), the same for every run.
template <class T>
std::vector<Complex<T>> random_complex(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<Complex<T>> values(n);
    for (auto& v : values) v = {static_cast<T>(uniform(engine)), static_cast<T>(uniform(engine))};
    return values;
}

template <class T>
std::vector<T> random_real(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<T> values(n);
    for (auto& v : values) v = static_cast<T>(uniform(engine));
    return values;
}

// The bins a test checks: all of them up to `limit`, else `samples` spread bins.
inline std::vector<std::size_t> checked_bins(std::size_t bin_count, std::size_t limit = 1200) {
    std::vector<std::size_t> bins;
    const std::size_t samples = slow_tests_enabled() ? 64 : 8;
    if (bin_count <= limit) {
        for (std::size_t k = 0; k < bin_count; ++k) bins.push_back(k);
        return bins;
    }
    // The ends, and bins spread over the range off a regular grid.
    bins = {0, 1, bin_count - 1};
    for (std::size_t i = 1; i < samples; ++i) bins.push_back((i * (bin_count / samples) + 37 * i) % bin_count);
    return bins;
}

// e^(sign 2 pi i r/n) for r = 0 ... n-1.
inline std::vector<Value> roots(std::size_t n, int sign) {
    std::vector<Value> table(n);
    for (std::size_t r = 0; r < n; ++r) {
        const Real angle = 2 * std::numbers::pi_v<Real> * static_cast<Real>(r) / static_cast<Real>(n);
        table[r] = {std::cos(angle), sign * std::sin(angle)};
    }
    return table;
}

// Bins `bins` of sum_j x[j] e^(sign 2 pi i jk/n).
template <class T>
std::vector<Value> dft(const std::vector<Complex<T>>& x, const std::vector<std::size_t>& bins, int sign = -1) {
    const std::size_t n = x.size();
    const auto table = roots(n, sign);
    std::vector<Value> out;
    for (std::size_t k : bins) {
        Value sum{0, 0};
        std::uint64_t r = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const Value term = Value{static_cast<Real>(x[j].re), static_cast<Real>(x[j].im)} * table[r];
            sum = sum + term;
            r += k;
            if (r >= n) r %= n;
        }
        out.push_back(sum);
    }
    return out;
}

// Relative RMS error of actual[bins[i]] against expected[i].
template <class T>
double relative_rms_error(const Complex<T>* actual, const std::vector<std::size_t>& bins,
                          const std::vector<Value>& expected) {
    Real error = 0;
    Real norm = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const Real dr = static_cast<Real>(actual[bins[i]].re) - expected[i].re;
        const Real di = static_cast<Real>(actual[bins[i]].im) - expected[i].im;
        error += dr * dr + di * di;
        norm += expected[i].re * expected[i].re + expected[i].im * expected[i].im;
    }
    if (norm == 0) return static_cast<double>(std::sqrt(error));
    return static_cast<double>(std::sqrt(error / norm));
}

}  // namespace velta::fft_reference
