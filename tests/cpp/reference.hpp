// Direct O(N^2) sums of every transform in long double, the reference every
// numerical test compares against. Each angle pi*p/q is reduced exactly in
// integers to [0, pi/4] before the long double sine or cosine, so large
// arguments keep full accuracy.
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "executor.hpp"

namespace velta::reference {

using Real = long double;

struct SinCos {
    Real sin;
    Real cos;
};

// sin and cos of pi * numerator / denominator.
inline SinCos sincos_pi_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    assert(denominator > 0);
    std::uint64_t t = numerator % (2 * denominator);  // angle in [0, 2pi)
    Real sign_sin = 1;
    Real sign_cos = 1;
    if (t >= denominator) {  // theta + pi
        t -= denominator;
        sign_sin = -1;
        sign_cos = -1;
    }
    if (2 * t > denominator) {  // pi - theta
        t = denominator - t;
        sign_cos = -sign_cos;
    }
    // Now theta = pi*t/denominator lies in [0, pi/2].
    const Real pi = std::numbers::pi_v<Real>;
    if (4 * t > denominator) {  // pi/2 - theta' with theta' = pi*(denominator - 2t)/(2*denominator) < pi/4
        const Real angle = pi * static_cast<Real>(denominator - 2 * t) / static_cast<Real>(2 * denominator);
        return {sign_sin * std::cos(angle), sign_cos * std::sin(angle)};
    }
    const Real angle = pi * static_cast<Real>(t) / static_cast<Real>(denominator);
    return {sign_sin * std::sin(angle), sign_cos * std::cos(angle)};
}

inline Real cos_pi_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    return sincos_pi_ratio(numerator, denominator).cos;
}

inline Real sin_pi_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    return sincos_pi_ratio(numerator, denominator).sin;
}

// The plain kernel of each kind without any weights: K(n, k) for input n and
// output k of length N is sin or cos of pi * numerator / denominator.
struct Angle {
    std::uint64_t numerator;
    std::uint64_t denominator;
    bool sine;
};

inline Angle kernel_angle(TransformType kind, std::uint64_t n, std::uint64_t k, std::uint64_t N) {
    switch (kind) {
        case TransformType::Dct1: return {n * k, N - 1, false};
        case TransformType::Dst1: return {(n + 1) * (k + 1), N + 1, true};
        case TransformType::Dct2: return {(2 * n + 1) * k, 2 * N, false};
        case TransformType::Dct3: return {n * (2 * k + 1), 2 * N, false};
        case TransformType::Dct4: return {(2 * n + 1) * (2 * k + 1), 4 * N, false};
        case TransformType::Dst2: return {(2 * n + 1) * (k + 1), 2 * N, true};
        case TransformType::Dst3: return {(n + 1) * (2 * k + 1), 2 * N, true};
        case TransformType::Dst4: return {(2 * n + 1) * (2 * k + 1), 4 * N, true};
        case TransformType::Dct5: return {2 * n * k, 2 * N - 1, false};
        case TransformType::Dst5: return {2 * (n + 1) * (k + 1), 2 * N + 1, true};
        case TransformType::Dct6: return {(2 * n + 1) * k, 2 * N - 1, false};
        case TransformType::Dst6: return {(2 * n + 1) * (k + 1), 2 * N + 1, true};
        case TransformType::Dct7: return {n * (2 * k + 1), 2 * N - 1, false};
        case TransformType::Dst7: return {(n + 1) * (2 * k + 1), 2 * N + 1, true};
        case TransformType::Dct8: return {(2 * n + 1) * (2 * k + 1), 4 * N + 2, false};
        case TransformType::Dst8: return {(2 * n + 1) * (2 * k + 1), 4 * N - 2, true};
    }
    return {0, 1, false};
}

inline Real kernel(TransformType kind, std::uint64_t n, std::uint64_t k, std::uint64_t N) {
    const Angle a = kernel_angle(kind, n, k, N);
    const SinCos v = sincos_pi_ratio(a.numerator, a.denominator);
    return a.sine ? v.sin : v.cos;
}

// The kernel of one kind and length with every angle of the period 2*q looked
// up in a table: O(q) sines instead of O(N^2), so long references stay fast.
class KernelTable {
public:
    KernelTable(TransformType kind, std::size_t N) : kind_(kind), N_(N) {
        const Angle first = kernel_angle(kind, 0, 0, N);
        values_.resize(2 * first.denominator);
        for (std::uint64_t m = 0; m < values_.size(); ++m) {
            const SinCos v = sincos_pi_ratio(m, first.denominator);
            values_[m] = first.sine ? v.sin : v.cos;
        }
    }
    Real operator()(std::uint64_t n, std::uint64_t k) const {
        return values_[kernel_angle(kind_, n, k, N_).numerator % values_.size()];
    }

private:
    TransformType kind_;
    std::size_t N_;
    std::vector<Real> values_;
};

// Weight of input n in the unscaled sums the executors compute: x0 halved
// for DCT-III, V and VII, the last input halved for DST-III, DCT-VI and
// DST-VIII, and DCT-I as x0 + (-1)^k x(N-1) + 2 * (inner terms).
inline Real unscaled_input_weight(TransformType kind, std::size_t n, std::size_t N) {
    switch (kind) {
        case TransformType::Dct1: return n == 0 || n == N - 1 ? 1 : 2;
        case TransformType::Dct3:
        case TransformType::Dct5:
        case TransformType::Dct7: return n == 0 ? 0.5L : 1;
        case TransformType::Dst3:
        case TransformType::Dct6:
        case TransformType::Dst8: return n == N - 1 ? 0.5L : 1;
        default: return 1;
    }
}

// Textbook orthonormal form of each kind: f * b(k) * sum a(n) K(n, k) x(n),
// with the end weights a, b equal to 1/sqrt(2) or 1. Written independently
// of the scaling wrapper's edge-term formulation.
struct OrthoForm {
    Real factor;
    bool first_in, last_in, first_out, last_out;  // which ends carry 1/sqrt(2)
};

inline OrthoForm ortho_form(TransformType kind, std::size_t N) {
    const Real n = static_cast<Real>(N);
    const Real below = std::sqrt(2 / (n - 0.5L));  // kinds of period 2N - 1
    const Real above = std::sqrt(2 / (n + 0.5L));  // kinds of period 2N + 1
    const Real half = std::sqrt(2 / n);
    switch (kind) {
        case TransformType::Dct1: return {std::sqrt(2 / (n - 1)), true, true, true, true};
        case TransformType::Dst1: return {std::sqrt(2 / (n + 1)), false, false, false, false};
        case TransformType::Dct2: return {half, false, false, true, false};
        case TransformType::Dct3: return {half, true, false, false, false};
        case TransformType::Dct4: return {half, false, false, false, false};
        case TransformType::Dst2: return {half, false, false, false, true};
        case TransformType::Dst3: return {half, false, true, false, false};
        case TransformType::Dst4: return {half, false, false, false, false};
        case TransformType::Dct5: return {below, true, false, true, false};
        case TransformType::Dst5: return {above, false, false, false, false};
        case TransformType::Dct6: return {below, false, true, true, false};
        case TransformType::Dst6: return {above, false, false, false, false};
        case TransformType::Dct7: return {below, true, false, false, true};
        case TransformType::Dst7: return {above, false, false, false, false};
        case TransformType::Dct8: return {above, false, false, false, false};
        case TransformType::Dst8: return {below, false, true, false, true};
    }
    return {};
}

// The unscaled sums of `kind` over one block.
template <class T>
std::vector<Real> unscaled(TransformType kind, std::span<const T> x) {
    const std::size_t N = x.size();
    assert(kind != TransformType::Dct1 || N >= 2);
    const KernelTable K(kind, N);
    std::vector<Real> out(N);
    for (std::size_t k = 0; k < N; ++k) {
        Real sum = 0;
        for (std::size_t n = 0; n < N; ++n) sum += unscaled_input_weight(kind, n, N) * static_cast<Real>(x[n]) * K(n, k);
        out[k] = sum;
    }
    return out;
}

// The orthonormal form of `kind` over one block.
template <class T>
std::vector<Real> orthonormal(TransformType kind, std::span<const T> x) {
    const std::size_t N = x.size();
    assert(kind != TransformType::Dct1 || N >= 2);
    const OrthoForm form = ortho_form(kind, N);
    const Real r = 1 / std::numbers::sqrt2_v<Real>;
    auto weight = [r, N](std::size_t i, bool first, bool last) {
        return (first && i == 0) || (last && i == N - 1) ? r : 1;
    };
    const KernelTable K(kind, N);
    std::vector<Real> out(N);
    for (std::size_t k = 0; k < N; ++k) {
        Real sum = 0;
        for (std::size_t n = 0; n < N; ++n) sum += weight(n, form.first_in, form.last_in) * static_cast<Real>(x[n]) * K(n, k);
        out[k] = form.factor * weight(k, form.first_out, form.last_out) * sum;
    }
    return out;
}

// X[k] = sum x[n] cos(pi (2n+1) k / (2N))
template <class T>
std::vector<Real> dct2(std::span<const T> x) {
    return unscaled(TransformType::Dct2, x);
}

// X[k] = sum x[n] sin(pi (2n+1) (k+1) / (2N))
template <class T>
std::vector<Real> dst2(std::span<const T> x) {
    return unscaled(TransformType::Dst2, x);
}

// MDCT / IMDCT kernel: cos(pi/N (n + 1/2 + N/2)(k + 1/2)) = cos(pi (2n+1+N)(2k+1) / (4N)),
// looked up in a table over the period 8N.
class MdctKernel {
public:
    explicit MdctKernel(std::size_t N) : N_(N), values_(8 * N) {
        for (std::uint64_t m = 0; m < values_.size(); ++m) values_[m] = cos_pi_ratio(m, 4 * N);
    }
    Real operator()(std::uint64_t n, std::uint64_t k) const {
        return values_[(2 * n + 1 + N_) * (2 * k + 1) % values_.size()];
    }

private:
    std::uint64_t N_;
    std::vector<Real> values_;
};

// One frame of 2N samples to N coefficients, unscaled and unwindowed.
template <class T>
std::vector<Real> mdct(std::span<const T> frame) {
    assert(frame.size() % 2 == 0);
    const std::size_t N = frame.size() / 2;
    const MdctKernel K(N);
    std::vector<Real> out(N);
    for (std::size_t k = 0; k < N; ++k) {
        Real sum = 0;
        for (std::size_t n = 0; n < 2 * N; ++n) sum += static_cast<Real>(frame[n]) * K(n, k);
        out[k] = sum;
    }
    return out;
}

// N coefficients to one frame of 2N samples: the transpose of the MDCT, no 1/N, no window.
template <class T>
std::vector<Real> imdct(std::span<const T> coefficients) {
    const std::size_t N = coefficients.size();
    const MdctKernel K(N);
    std::vector<Real> out(2 * N);
    for (std::size_t n = 0; n < 2 * N; ++n) {
        Real sum = 0;
        for (std::size_t k = 0; k < N; ++k) sum += static_cast<Real>(coefficients[k]) * K(n, k);
        out[n] = sum;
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
