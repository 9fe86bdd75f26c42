// DCT-II kernels of twice an odd length: the frame, values against the long
// double sums, and bit for bit against the butterfly written plainly around
// the M-point kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dct2_kernel_checks.hpp"

namespace velta {
namespace {

using testing::cached_dct2;
using testing::random_values;
using testing::sqrt_half_literal;
using testing::transformed;

constexpr std::size_t kHalves[] = {3, 5, 7, 9, 11, 13};

// Fold with the sign pattern + - - + of n mod 4, the M-point kernel on both
// halves, then the even outputs and the sums and differences of pairs.
template <class T>
std::vector<T> plain_butterfly(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const std::size_t m = n / 2;
    std::vector<T> sigma(m), delta(m);
    for (std::size_t i = 0; i < m; ++i) {
        sigma[i] = x[i] + x[n - 1 - i];
        const bool plus = i % 4 == 0 || i % 4 == 3;
        delta[i] = (plus ? x[i] - x[n - 1 - i] : x[n - 1 - i] - x[i]) * sqrt_half_literal<T>();
    }
    const auto half = cached_dct2<T>(m);
    const auto s = transformed(*half, sigma);
    const auto d = transformed(*half, delta);
    std::vector<T> out(n);
    for (std::size_t k = 0; k < m; ++k) out[2 * k] = s[k];
    out[m] = d[0];
    for (std::size_t r = 1; r <= (m - 1) / 2; ++r) {
        out[m - 2 * r] = d[r] + d[m - r];
        out[m + 2 * r] = d[r] - d[m - r];
    }
    return out;
}

template <class T>
void check_butterfly_kernel(std::size_t m) {
    const std::size_t n = 2 * m;
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    testing::check_frame(*kernel, n, 0);
    testing::check_against_definition(*kernel);
    testing::check_against_plain(*kernel, 50, plain_butterfly<T>);
    auto symmetric = random_values<T>(n, 54);
    auto antisymmetric = symmetric;
    for (std::size_t i = 0; i < m; ++i) {
        symmetric[n - 1 - i] = symmetric[i];
        antisymmetric[n - 1 - i] = -antisymmetric[i];
    }
    const auto even_only = transformed(*kernel, symmetric);
    const auto odd_only = transformed(*kernel, antisymmetric);
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(k % 2 == 0 ? odd_only[k] : even_only[k], T(0)) << k;
    const auto ones = transformed(*kernel, std::vector<T>(n, T(1)));
    EXPECT_EQ(ones[0], static_cast<T>(n));
}

TEST(Dct2KernelButterfly, AllLengths) {
    for (std::size_t m : kHalves) {
        check_butterfly_kernel<double>(m);
        check_butterfly_kernel<float>(m);
    }
}

TEST(Dct2KernelButterfly, ListedDoubleValues) {
    std::vector<double> six(6, 0.0);
    six[0] = 1;
    const auto out6 = transformed(*cached_dct2<double>(6), six);
    EXPECT_EQ(out6[2], 0.8660254037844387);
    EXPECT_EQ(out6[4], 0.5);
    // X_24 of the 26-point kernel is C_6 of the 13-point table.
    std::vector<double> twenty_six(26, 0.0);
    twenty_six[0] = 1;
    EXPECT_EQ(transformed(*cached_dct2<double>(26), twenty_six)[24], 0.12053668025532298);
}

}  // namespace
}  // namespace velta
