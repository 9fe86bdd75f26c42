// The unscaled sums of any kind at chosen outputs only, in long double: O(N)
// per output, so lengths up to 2^20 can be checked on a sample of their
// outputs where the full O(N^2) reference would take hours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "reference.hpp"

namespace velta::reference {

// Every kernel value of one kind and length, sin or cos of pi m / q over the
// period m < 2q, as sin or cos of a sum of two angles from two short tables
// (multiples of 2048 and the rest): a table of the whole period would not fit
// the caches at 2^20, and the outputs of a sample visit it in no order.
class KernelValues {
public:
    KernelValues(TransformType kind, std::size_t n) {
        const Angle first = kernel_angle(kind, 0, 0, n);
        half_period_ = first.denominator;
        sine_ = first.sine;
        for (std::uint64_t m = 0; m < fine_count; ++m) fine_.push_back(sincos_pi_ratio(m, half_period_));
        for (std::uint64_t m = 0; m < period(); m += fine_count) coarse_.push_back(sincos_pi_ratio(m, half_period_));
    }
    std::uint64_t period() const { return 2 * half_period_; }
    // m < period()
    Real operator()(std::uint64_t m) const {
        const SinCos& a = coarse_[m / fine_count];
        const SinCos& b = fine_[m % fine_count];
        return sine_ ? a.sin * b.cos + a.cos * b.sin : a.cos * b.cos - a.sin * b.sin;
    }

private:
    static constexpr std::uint64_t fine_count = 2048;
    std::uint64_t half_period_;
    bool sine_;
    std::vector<SinCos> fine_;
    std::vector<SinCos> coarse_;
};

// The outputs of `kind` at `outputs`, for the input x. Every kind's angle
// numerator is affine in the input index, so it steps by a constant modulo
// the period: no division in the inner loop.
template <class T>
std::vector<Real> unscaled_at(TransformType kind, std::span<const T> x, std::span<const std::size_t> outputs) {
    const std::size_t n = x.size();
    const KernelValues kernel(kind, n);
    const std::uint64_t period = kernel.period();
    std::vector<Real> weighted(n);
    for (std::size_t i = 0; i < n; ++i) weighted[i] = unscaled_input_weight(kind, i, n) * static_cast<Real>(x[i]);
    std::vector<Real> sums;
    sums.reserve(outputs.size());
    for (const std::size_t k : outputs) {
        const std::uint64_t start = kernel_angle(kind, 0, k, n).numerator % period;
        const std::uint64_t step = (kernel_angle(kind, 1, k, n).numerator - kernel_angle(kind, 0, k, n).numerator) % period;
        std::uint64_t m = start;
        Real sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += weighted[i] * kernel(m);
            m += step;
            m -= m >= period ? period : 0;  // no branch: the wraps come in no pattern
        }
        sums.push_back(sum);
    }
    return sums;
}

// Every output up to `all_up_to`, else `count` outputs drawn uniformly (a
// fixed draw per length), so the RMS over them estimates the RMS over all.
inline std::vector<std::size_t> sampled_outputs(std::size_t n, std::size_t all_up_to, std::size_t count) {
    std::vector<std::size_t> outputs;
    if (n <= all_up_to) {
        for (std::size_t k = 0; k < n; ++k) outputs.push_back(k);
        return outputs;
    }
    std::mt19937_64 engine(n);
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    for (std::size_t i = 0; i < count; ++i) outputs.push_back(pick(engine));
    return outputs;
}

}  // namespace velta::reference
