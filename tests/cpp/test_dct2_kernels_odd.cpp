// DCT-II kernels of odd length by folded direct evaluation: the frame, the
// values against the long double sums, and bit for bit against the folded
// sums evaluated plainly with the constant table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dct2_kernel_checks.hpp"
#include "odd_constants.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using testing::cached_dct2;
using testing::random_values;
using testing::transformed;

constexpr std::size_t kFoldedLengths[] = {5, 7, 9, 11, 13, 17, 19, 23, 29, 31, 37};

// cos(pi j k / n) (or sin) as the signed table constant of the same magnitude.
template <class T>
T signed_coefficient(std::size_t n, bool cosine, std::size_t j, std::size_t k) {
    const std::uint64_t jk = j * k;
    return testing::odd_constant_of<T>(n, cosine ? reference::cos_pi_ratio(jk, n) : reference::sin_pi_ratio(jk, n));
}

// The folded direct evaluation written plainly: sums in increasing j, each
// bracket negated as a whole for k = 2, 3 (mod 4).
template <class T>
std::vector<T> plain_folded(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const std::size_t m = (n - 1) / 2;
    std::vector<T> u(m + 1), v(m + 1);
    for (std::size_t j = 1; j <= m; ++j) {
        u[j] = x[m - j] + x[m + j];
        v[j] = x[m - j] - x[m + j];
    }
    std::vector<T> out(n);
    T sum = u[1];
    for (std::size_t j = 2; j <= m; ++j) sum += u[j];
    out[0] = x[m] + sum;
    for (std::size_t k = 1; k < n; ++k) {
        const bool even = k % 2 == 0;
        T acc = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            const T c = signed_coefficient<T>(n, even, j, k);
            const T w = even ? u[j] : v[j];
            acc = c < 0 ? acc - (-c) * w : acc + c * w;
        }
        const T bracket = even ? x[m] + acc : acc;
        out[k] = k % 4 >= 2 ? -bracket : bracket;
    }
    return out;
}

template <class T>
void check_folded_kernel(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    testing::check_frame(*kernel, n, 0);
    testing::check_against_definition(*kernel);
    testing::check_against_plain(*kernel, 20, plain_folded<T>);
}

TEST(Dct2KernelOdd, FoldedKernels) {
    for (std::size_t n : kFoldedLengths) {
        check_folded_kernel<double>(n);
        check_folded_kernel<float>(n);
    }
}

template <class T>
std::vector<T> impulse(std::size_t n, std::size_t position) {
    std::vector<T> x(n, T(0));
    x[position] = T(1);
    return x;
}

// An impulse off the middle gives exactly the signed table constants; the
// middle impulse gives exact +-1 and zeros; symmetric and antisymmetric blocks
// give exact zeros in the odd and the even outputs.
template <class T>
void check_folded_identities(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    const std::size_t m = (n - 1) / 2;
    for (std::size_t position = 0; position < n; ++position) {
        if (position == m) continue;
        const auto out = transformed(*kernel, impulse<T>(n, position));
        EXPECT_EQ(out[0], T(1));
        for (std::size_t k = 1; k < n; ++k) {
            const long double exact = reference::cos_pi_ratio((2 * position + 1) * k, 2 * n);
            // The coefficient of x_position in X_k is that of its folded pair j = |position - m|.
            const std::size_t j = position < m ? m - position : position - m;
            const T magnitude = std::fabs(signed_coefficient<T>(n, k % 2 == 0, j, k));
            EXPECT_EQ(out[k], exact < 0 ? -magnitude : magnitude) << "impulse " << position << ", X" << k;
        }
    }
    const auto middle = transformed(*kernel, impulse<T>(n, m));
    for (std::size_t k = 0; k < n; ++k) {
        if (k % 2 == 0) {
            EXPECT_EQ(middle[k], k % 4 == 0 ? T(1) : T(-1)) << k;
        } else {
            EXPECT_EQ(middle[k], T(0)) << k;
            EXPECT_EQ(std::signbit(middle[k]), k % 4 == 3) << k;
        }
    }
    const auto zeros = transformed(*kernel, std::vector<T>(n, T(0)));
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_EQ(zeros[k], T(0));
        EXPECT_EQ(std::signbit(zeros[k]), k % 4 >= 2) << "zero block, X" << k;
    }
    auto symmetric = random_values<T>(n, 31);
    auto antisymmetric = symmetric;
    antisymmetric[m] = 0;
    for (std::size_t j = 1; j <= m; ++j) {
        symmetric[m + j] = symmetric[m - j];
        antisymmetric[m + j] = -antisymmetric[m - j];
    }
    const auto even_only = transformed(*kernel, symmetric);
    const auto odd_only = transformed(*kernel, antisymmetric);
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(k % 2 == 0 ? odd_only[k] : even_only[k], T(0)) << k;
    const auto ones = transformed(*kernel, std::vector<T>(n, T(1)));
    EXPECT_EQ(ones[0], T(n));
}

TEST(Dct2KernelOdd, FoldedIdentities) {
    for (std::size_t n : kFoldedLengths) {
        check_folded_identities<double>(n);
        check_folded_identities<float>(n);
    }
}

TEST(Dct2KernelOdd, ListedDoubleValues) {
    const auto x0 = [](std::size_t n) { return impulse<double>(n, 0); };
    EXPECT_EQ(transformed(*cached_dct2<double>(29), x0(29))[28], 0.05413890858541746);
    EXPECT_EQ(transformed(*cached_dct2<double>(13), x0(13))[12], 0.12053668025532298);
    EXPECT_EQ(transformed(*cached_dct2<double>(9), x0(9))[2], 0.9396926207859083);
    EXPECT_EQ(transformed(*cached_dct2<double>(37), x0(37))[36], 0.04244120319614822);
    EXPECT_EQ(transformed(*cached_dct2<double>(31), x0(31))[30], 0.05064916883871267);
}

template <class T>
void check_three_point(T expected_s) {
    const auto kernel = cached_dct2<T>(3);
    testing::check_frame(*kernel, 3, 0);
    testing::check_against_definition(*kernel);
    // Double holds the cosine of sincospi at -1/6; single the correctly rounded constant.
    T s = expected_s;
    if constexpr (sizeof(T) == 8) s = sincospi(-1.0 / 6.0).cos;
    for (unsigned seed = 20; seed < 23; ++seed) {
        const auto x = random_values<T>(3, seed);
        const std::vector<T> plain = {x[1] + (x[0] + x[2]), s * (x[0] - x[2]), T(0.5) * (x[0] + x[2]) - x[1]};
        testing::expect_same_bits(transformed(*kernel, x), plain);
    }
    const auto out = transformed(*kernel, impulse<T>(3, 0));
    EXPECT_EQ(out[1], expected_s);
    EXPECT_EQ(out[2], T(0.5));
    for (T value : transformed(*kernel, std::vector<T>(3, T(0)))) EXPECT_FALSE(std::signbit(value));
}

TEST(Dct2KernelOdd, ThreePoint) {
    check_three_point<double>(0.8660254037844387);
    check_three_point<float>(0.8660253882408142f);
}

}  // namespace
}  // namespace velta
