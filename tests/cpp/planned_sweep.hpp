// The sweep of planned lengths every planner test runs, and its long double
// reference: the sums of any kind at chosen outputs, in all three scalings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "planners.hpp"
#include "reference.hpp"
#include "slow_tests.hpp"

namespace velta::testing {

using reference::Real;

// Every length up to 1200 (a sample of them, with the powers of two, in the
// sanitizer build), then a few long ones.
inline std::vector<std::size_t> sweep_lengths() {
    std::vector<std::size_t> lengths;
    const std::size_t step = slow_tests_enabled() ? 1 : 13;
    for (std::size_t n = 1; n <= 1200; n += step) lengths.push_back(n);
    for (std::size_t n : {2, 3, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 1000, 992, 1184, 1072})
        if (step != 1) lengths.push_back(n);
    for (std::size_t n : {2048, 3000, 4096, 10007, 65536}) lengths.push_back(n);
    return lengths;
}

// The outputs compared at length n: all of them up to 300, the first and last
// 40 and an even spread of the others above.
inline std::vector<std::size_t> compared_outputs(std::size_t n) {
    std::vector<std::size_t> outputs;
    if (n <= 300) {
        for (std::size_t k = 0; k < n; ++k) outputs.push_back(k);
        return outputs;
    }
    for (std::size_t k = 0; k < 40; ++k) outputs.push_back(k);
    for (std::size_t k = 40; k < n - 40; k += (n - 80) / 160) outputs.push_back(k);
    for (std::size_t k = n - 40; k < n; ++k) outputs.push_back(k);
    return outputs;
}

// The transform of `kind` at the chosen outputs, for each scaling (indexed by
// its value): the plain sums, times sqrt(2/N), and the textbook orthonormal form.
struct ScaledSums {
    std::vector<Real> by_scaling[3];
};

inline ScaledSums reference_sums(TransformType kind, std::span<const float> x, std::span<const std::size_t> outputs) {
    const std::size_t n = x.size();
    const reference::KernelTable kernel(kind, n);
    const reference::OrthoForm form = reference::ortho_form(kind, n);
    const Real root_half = 1 / std::numbers::sqrt2_v<Real>;
    auto edge_weight = [n, root_half](std::size_t i, bool first, bool last) -> Real {
        return (first && i == 0) || (last && i == n - 1) ? root_half : 1;
    };
    const Real scale = std::sqrt(Real(2) / static_cast<Real>(n));
    ScaledSums sums;
    for (std::size_t k : outputs) {
        Real plain = 0;
        Real ortho = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Real term = static_cast<Real>(x[i]) * kernel(i, k);
            plain += reference::unscaled_input_weight(kind, i, n) * term;
            ortho += edge_weight(i, form.first_in, form.last_in) * term;
        }
        sums.by_scaling[0].push_back(plain);
        sums.by_scaling[1].push_back(scale * plain);
        sums.by_scaling[2].push_back(form.factor * edge_weight(k, form.first_out, form.last_out) * ortho);
    }
    return sums;
}

// Relative RMS error of plan_transform(kind, N, scaling) on `input` at the chosen outputs.
template <class T>
double planned_error(TransformType kind, Scaling scaling, std::span<const float> input,
                     std::span<const std::size_t> outputs, const std::vector<Real>& expected) {
    auto plan = plan_transform<T>(kind, input.size(), scaling);
    if (!plan) {
        ADD_FAILURE() << plan.error().message();
        return 1;
    }
    std::vector<T> data(input.begin(), input.end());
    if (!(*plan)->execute(data)) {
        ADD_FAILURE() << "run failed";
        return 1;
    }
    std::vector<T> picked;
    for (std::size_t k : outputs) picked.push_back(data[k]);
    return reference::relative_rms_error<T>(picked, expected);
}

// The accuracy every kind keeps: 8 eps log2 N relative RMS error (log2 N taken
// as at least 1).
template <class T>
double accuracy_bound(std::size_t n) {
    return 8 * std::numeric_limits<T>::epsilon() * std::max(1.0, std::log2(static_cast<double>(n)));
}

// The largest error seen under one heading, and where.
struct Worst {
    double error = 0;
    std::size_t n = 0;
};

}  // namespace velta::testing
