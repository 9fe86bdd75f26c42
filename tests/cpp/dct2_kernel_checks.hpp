// Checks of the fixed-length DCT-II kernels besides the frame: agreement with
// the long double definition and with the cosines an impulse gives.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dct2_cache.hpp"
#include "reference.hpp"

namespace velta::testing {

template <class T>
ExecutorHandle<T> cached_dct2(std::size_t n) {
    return found_kernel(cached_dct2_kernel<T>(n), n);
}

// Within `slack` times the usual bound of the long double definition on four random blocks.
template <class T>
void check_against_definition(const DctExecutor<T>& kernel, double slack = 1) {
    const std::size_t n = kernel.length();
    const double tolerance = (sizeof(T) == 8 ? 2e-15 : 1e-6) * slack;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto x = random_values<T>(n, seed);
        const auto expected = reference::dct2<T>(x);
        const auto actual = transformed(kernel, x);
        EXPECT_LT(reference::relative_rms_error<T>(actual, expected), tolerance) << "seed " << seed;
    }
}

// An impulse at 0 gives X_0 = 1 exactly and X_k = cos(pi k / (2N)) within `tolerance`.
template <class T>
void check_impulse_at_zero(const DctExecutor<T>& kernel, double tolerance) {
    const std::size_t n = kernel.length();
    std::vector<T> x(n, T(0));
    x[0] = T(1);
    const auto impulse = transformed(kernel, x);
    EXPECT_EQ(impulse[0], T(1));
    for (std::size_t k = 1; k < n; ++k)
        EXPECT_NEAR(impulse[k], double(reference::cos_pi_ratio(k, 2 * n)), tolerance) << k;
}

}  // namespace velta::testing
