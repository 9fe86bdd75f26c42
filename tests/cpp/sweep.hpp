// The lengths of the planner sweeps and the outputs compared at each: every
// length up to 1200 (every 13th in the sanitizer build, VELTA_SLOW_TESTS=0,
// plus the powers of two and a few composites), then a few long ones.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <vector>

#include "planners.hpp"
#include "reference.hpp"
#include "slow_tests.hpp"

namespace velta::testing {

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

// Relative RMS error at `outputs` of plan_transform<T>(kind, N, scaling) run
// on `input` against `expected` (1 and a test failure when planning or running fails).
template <class T>
double planned_error(TransformType kind, Scaling scaling, std::span<const float> input,
                     std::span<const std::size_t> outputs, const std::vector<reference::Real>& expected) {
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

}  // namespace velta::testing
