// Checks of the long double reference itself, so that a wrong definition is
// caught here and not mistaken for a fault of the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "reference.hpp"
#include "test_executors.hpp"

namespace {

using velta::TransformType;
using velta::reference::Real;
namespace ref = velta::reference;
using velta::testing::all_kinds;
using velta::testing::kind_name;
using velta::testing::min_length;

// Gives the ramp 1, 2, ..., n; ramp(3) is the input x = (1, 2, 3) for which the listed values
// below are given.
std::vector<Real> ramp(std::size_t n) {
    std::vector<Real> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<Real>(i + 1);
    return x;
}

// The sizes are asserted equal first, so the loop can index both vectors without reading past
// either; each long double is narrowed to double before the comparison, and a failure names its
// index.
void expect_near_all(const std::vector<Real>& actual, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(static_cast<double>(actual[i]), expected[i], tolerance) << "index " << i;
}

TEST(Reference, AngleReductionIsExact) {
    const Real pi = std::numbers::pi_v<Real>;
    // For each q up to 40, p runs over 0 to 4q - 1, so p/q covers two whole turns in units of pi.
    // Every quadrant is hit, as are the angles where sin or cos is exactly 0 or plus or minus 1.
    for (std::uint64_t q = 1; q <= 40; ++q) {
        for (std::uint64_t p = 0; p < 4 * q; ++p) {
            const auto direct = ref::sincos_pi_ratio(p, q);
            EXPECT_LE(std::fabs(direct.cos - std::cos(pi * p / q)), 4e-18L) << p << "/" << q;
            EXPECT_LE(std::fabs(direct.sin - std::sin(pi * p / q)), 4e-18L) << p << "/" << q;
            // Whole turns added to the numerator change nothing, even far out.
            const auto far = ref::sincos_pi_ratio(p + 2 * q * 1000003, q);
            EXPECT_EQ(far.cos, direct.cos);
            EXPECT_EQ(far.sin, direct.sin);
        }
    }
    // The exact zeros and -1, at pi/2, pi and 3pi/3, are compared with EXPECT_EQ, so the reduced
    // angle must land on them and not merely near them.
    EXPECT_EQ(ref::cos_pi_ratio(1, 2), 0);
    EXPECT_EQ(ref::sin_pi_ratio(1, 1), 0);
    EXPECT_EQ(ref::cos_pi_ratio(3, 3), -1);
    EXPECT_NEAR(static_cast<double>(ref::cos_pi_ratio(1, 3)), 0.5, 1e-19);
}

// The tabulated kernel is the directly evaluated one, bit for bit.
TEST(Reference, KernelTableMatchesDirectKernel) {
    // N = 2 is the smallest length DCT-I accepts, so every kind is run at it; N = 37 gives a table
    // large enough to mix many index products.
    for (TransformType kind : all_kinds) {
        for (std::size_t n : {2u, 37u}) {
            const ref::KernelTable table(kind, n);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t k = 0; k < n; ++k)
                    ASSERT_EQ(table(i, k), ref::kernel(kind, i, k, n)) << kind_name(kind) << " N=" << n;
        }
    }
}

// Values the transform definitions give for small inputs, to 12 or 13 digits.
TEST(Reference, KnownValues) {
    // The spans only view x3 and x5, which stay alive for the rest of the test.
    const auto x3 = ramp(3);
    const auto x5 = ramp(5);
    const std::span<const Real> s3(x3), s5(x5);
    // A tolerance of 1e-11 fits values listed to 12 or 13 significant digits.
    constexpr double tol = 1e-11;
    expect_near_all(ref::unscaled(TransformType::Dct1, s3), {8, -2, 0}, tol);
    expect_near_all(ref::unscaled(TransformType::Dst1, s3), {4.828427124746, -2, 0.8284271247462}, tol);
    expect_near_all(ref::unscaled(TransformType::Dct5, s3), {5.5, -1.309016994375, -0.1909830056251}, tol);
    expect_near_all(ref::unscaled(TransformType::Dst5, s3), {4.033338524184, -2.238334013457, 1.795004510727}, tol);
    expect_near_all(ref::unscaled(TransformType::Dct6, s3), {4.5, -1.309016994375, 0.1909830056251}, tol);
    expect_near_all(ref::unscaled(TransformType::Dst6, s3), {4.729234010885, -1.275184775842, 0.7129161645984}, tol);
    expect_near_all(ref::unscaled(TransformType::Dct8, s3), {3.840242094471, -3.010719732313, 0.829522362158}, tol);
    expect_near_all(ref::unscaled(TransformType::Dst8, s3), {3.427050983125, -0.07294901687516, 0.5}, tol);
    // DCT-VII and DST-VII are listed for the ramp of length five rather than three.
    expect_near_all(ref::unscaled(TransformType::Dct7, s5),
                    {7.5457594592634, -6.5, 3.1638479979033, -3.2096074571667, 2.5}, tol);
    expect_near_all(ref::unscaled(TransformType::Dst7, s5),
                    {12.217898105638, -1.3177752936554, 0.4405751714491, -0.1909831436325, 0.0765056391795}, tol);

    // Unit impulse at x0, N = 4.
    const std::vector<Real> impulse{1, 0, 0, 0};
    const std::span<const Real> e0(impulse);
    // For N = 4 the DCT-I impulse gives exactly 1 and the DCT-V impulse gives exactly 0.5, so the
    // tolerance is at the long double level.
    expect_near_all(ref::unscaled(TransformType::Dct1, e0), {1, 1, 1, 1}, 1e-18);
    expect_near_all(ref::unscaled(TransformType::Dct5, e0), {0.5, 0.5, 0.5, 0.5}, 1e-18);
    // With N = 4, the impulse picks out cos(pi k / 7) for DCT-VI and sin(pi (2k + 1) / 14) for
    // DST-VIII; 7 is 2N - 1 and 14 is 4N - 2.
    const auto dct6 = ref::unscaled(TransformType::Dct6, e0);
    const auto dst8 = ref::unscaled(TransformType::Dst8, e0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(static_cast<double>(dct6[k]), std::cos(std::numbers::pi * k / 7), 1e-15);
        EXPECT_NEAR(static_cast<double>(dst8[k]), std::sin(std::numbers::pi * (2 * k + 1) / 14), 1e-15);
    }
    // Length one: the halved kinds give x0/2; DST-V, DST-VI and DCT-VIII give (sqrt(3)/2) x0.
    const std::vector<Real> one{1};
    // DCT-III and DST-III also give x0/2 at length one, so they are checked alongside the halved
    // kinds.
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3, TransformType::Dct5, TransformType::Dct6,
                               TransformType::Dct7, TransformType::Dst8})
        EXPECT_NEAR(static_cast<double>(ref::unscaled(kind, std::span<const Real>(one))[0]), 0.5, 1e-19)
            << kind_name(kind);
    for (TransformType kind : {TransformType::Dst5, TransformType::Dst6, TransformType::Dct8})
        EXPECT_NEAR(static_cast<double>(ref::unscaled(kind, std::span<const Real>(one))[0]), std::sqrt(3.0) / 2,
                    1e-16)
            << kind_name(kind);
}

// The type-III sums invert the type-II sums up to N/2, which pins down the
// halving of x0 (DCT-III) and of the last input (DST-III); DCT-IV and DST-IV
// are their own inverses up to N/2.
TEST(Reference, InverseRelations) {
    // Each pair runs the forward sum and then the backward sum on its output.
    const std::pair<TransformType, TransformType> pairs[] = {
        {TransformType::Dct2, TransformType::Dct3},
        {TransformType::Dst2, TransformType::Dst3},
        {TransformType::Dct4, TransformType::Dct4},
        {TransformType::Dst4, TransformType::Dst4},
    };
    for (std::size_t n = 1; n <= 12; ++n) {
        const auto x = velta::testing::signal<Real>(n);
        for (auto [forward, backward] : pairs) {
            const auto there = ref::unscaled(forward, std::span<const Real>(x));
            const auto back = ref::unscaled(backward, std::span<const Real>(there));
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_NEAR(static_cast<double>(back[i] * 2 / n), static_cast<double>(x[i]), 1e-16)
                    << kind_name(forward) << " N=" << n << " i=" << i;
        }
    }
}

// The orthonormal forms of all 16 kinds are orthogonal matrices.
TEST(Reference, OrthonormalFormsAreOrthogonal) {
    for (TransformType kind : all_kinds) {
        // Each kind starts at its own minimum length, so DCT-I starts at 2 and the other kinds at
        // 1.
        for (std::size_t n = min_length(kind); n <= 9; ++n) {
            std::vector<std::vector<Real>> columns;
            // Transforming unit vector e_j gives column j of the orthonormal matrix.
            for (std::size_t j = 0; j < n; ++j) {
                std::vector<Real> e(n, 0);
                e[j] = 1;
                columns.push_back(ref::orthonormal(kind, std::span<const Real>(e)));
            }
            for (std::size_t a = 0; a < n; ++a) {
                for (std::size_t b = 0; b < n; ++b) {
                    Real dot = 0;
                    for (std::size_t i = 0; i < n; ++i) dot += columns[a][i] * columns[b][i];
                    // Column dot products equal to the identity, within 1e-17, show the matrix is
                    // orthogonal.
                    EXPECT_NEAR(static_cast<double>(dot), a == b ? 1.0 : 0.0, 1e-17)
                        << kind_name(kind) << " N=" << n << " (" << a << ", " << b << ")";
                }
            }
        }
    }
}

// MDCT then IMDCT gives the time-domain aliasing of the frame, scaled by N/2;
// an impulse gives one kernel row.
TEST(Reference, MdctImdct) {
    for (std::size_t n : {2u, 4u, 6u, 10u}) {
        const auto x = velta::testing::signal<Real>(2 * n, 3);
        const auto coefficients = ref::mdct(std::span<const Real>(x));
        ASSERT_EQ(coefficients.size(), n);
        const auto y = ref::imdct(std::span<const Real>(coefficients));
        ASSERT_EQ(y.size(), 2 * n);
        // The round trip scales by N/2; for N = 4, half is 2.
        const Real half = static_cast<Real>(n) / 2;
        // In the first half, each sample is paired with its mirror within that half and the two
        // are subtracted; for n = 2, y[0] is x[0] - x[1].
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(static_cast<double>(y[i]), static_cast<double>(half * (x[i] - x[n - 1 - i])), 1e-15);
        // In the second half, the mirror is taken within the second half and the samples are
        // added; for n = 2, y[2] pairs with x[3].
        for (std::size_t i = n; i < 2 * n; ++i)
            EXPECT_NEAR(static_cast<double>(y[i]), static_cast<double>(half * (x[i] + x[3 * n - 1 - i])), 1e-15);
    }
    const std::size_t n = 4;
    std::vector<Real> impulse(2 * n, 0);
    // A single 1 at index 5 of 8 makes the MDCT output the kernel for i = 5: cos(pi/N (5 + 0.5 +
    // N/2)(k + 0.5)).
    impulse[5] = 1;
    const auto row = ref::mdct(std::span<const Real>(impulse));
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(static_cast<double>(row[k]), std::cos(std::numbers::pi / n * (5 + 0.5 + n / 2.0) * (k + 0.5)),
                    1e-14);
}

}  // namespace
