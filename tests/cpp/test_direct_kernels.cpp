// The DCT-I, DCT-VII and DST-VII kernels: every unit vector against the long
// double sums, the formulas written out in full, their tables against MPFR,
// and the kernel frame.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dct1.hpp"
#include "kernels/dct7.hpp"
#include "kernels/dst7.hpp"
#include "reference.hpp"

namespace velta {
namespace {

using testing::random_values;
using testing::transformed;

struct KernelKind {
    TransformType kind;
    std::vector<std::size_t> lengths;
};

const KernelKind kKernels[] = {
    {TransformType::Dct1, {2, 3, 4, 5, 6, 7, 8, 9, 17}},
    {TransformType::Dct7, {2, 3, 4, 8}},
    {TransformType::Dst7, {2, 3, 4, 5, 6, 7, 8, 16}},
};

template <class T>
ExecutorHandle<T> make(TransformType kind, std::size_t n) {
    auto kernel = kind == TransformType::Dct1   ? make_dct1_kernel<T>(n)
                  : kind == TransformType::Dct7 ? make_dct7_kernel<T>(n)
                                                : make_dst7_kernel<T>(n);
    EXPECT_TRUE(kernel.has_value());
    return *kernel;
}

std::string name(TransformType kind, std::size_t n) {
    const char* kinds[] = {"DCT-I", "DCT-VII", "DST-VII"};
    const int index = kind == TransformType::Dct1 ? 0 : kind == TransformType::Dct7 ? 1 : 2;
    return std::string(kinds[index]) + " N=" + std::to_string(n);
}

template <class T>
class DirectKernels : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DirectKernels, Precisions);

// Each column of the matrix is the kernel's output for a unit vector: every
// coefficient map entry is checked, zeros included.
TYPED_TEST(DirectKernels, UnitVectorsAndRandomBlocksMatchTheDefinition) {
    using T = TypeParam;
    const double epsilon = std::numeric_limits<T>::epsilon();
    for (const auto& [kind, lengths] : kKernels) {
        for (std::size_t n : lengths) {
            SCOPED_TRACE(name(kind, n));
            const auto kernel = make<T>(kind, n);
            for (std::size_t at = 0; at < n; ++at) {
                std::vector<T> x(n, T(0));
                x[at] = T(1);
                const auto expected = reference::unscaled<T>(kind, x);
                const auto y = transformed(*kernel, x);
                for (std::size_t k = 0; k < n; ++k)
                    EXPECT_NEAR(y[k], static_cast<double>(expected[k]), 2 * epsilon) << "input " << at << " k " << k;
            }
            for (unsigned seed = 0; seed < 4; ++seed) {
                const auto x = random_values<T>(n, seed);
                EXPECT_LT(reference::relative_rms_error<T>(transformed(*kernel, x), reference::unscaled<T>(kind, x)),
                          4 * epsilon);
            }
        }
    }
}

TYPED_TEST(DirectKernels, Frame) {
    using T = TypeParam;
    for (const auto& [kind, lengths] : kKernels) {
        for (std::size_t n : lengths) {
            SCOPED_TRACE(name(kind, n));
            testing::check_frame<T>(*make<T>(kind, n), n, 0);
        }
    }
}

TYPED_TEST(DirectKernels, EveryPlanBuildsItsOwnKernel) {
    using T = TypeParam;
    for (const auto& [kind, lengths] : kKernels)
        for (std::size_t n : lengths) EXPECT_NE(make<T>(kind, n).get(), make<T>(kind, n).get()) << name(kind, n);
}

// The formulas the kernels are defined by where they are written out in
// full, in their operation order, over the kernels' own constants.
TYPED_TEST(DirectKernels, FormulasWrittenOutInFull) {
    using T = TypeParam;
    auto x = [](std::size_t n, unsigned seed) { return random_values<T>(n, seed); };
    auto check = [](const char* what, const std::vector<T>& actual, const std::vector<T>& expected) {
        SCOPED_TRACE(what);
        testing::expect_same_bits(actual, expected);
    };
    for (unsigned seed = 20; seed < 23; ++seed) {
        {
            const auto v = x(2, seed);
            check("DCT-I 2", transformed(*make<T>(TransformType::Dct1, 2), v), {v[0] + v[1], v[0] - v[1]});
        }
        {
            const auto v = x(3, seed);
            const T s0 = v[0] + v[2];
            check("DCT-I 3", transformed(*make<T>(TransformType::Dct1, 3), v),
                  {s0 + T(2) * v[1], v[0] - v[2], s0 - T(2) * v[1]});
        }
        {
            const auto v = x(4, seed);
            const T s0 = v[0] + v[3], s1 = v[1] + v[2], t0 = v[0] - v[3], t1 = v[1] - v[2];
            check("DCT-I 4", transformed(*make<T>(TransformType::Dct1, 4), v),
                  {s0 + T(2) * s1, t0 + t1, s0 - s1, t0 - T(2) * t1});
        }
        // The literals as the kernels hold them: 2 cos(pi/4) and 2 cos(pi/6).
        const T sqrt2 = static_cast<T>(1.4142135623730951), sqrt3 = static_cast<T>(1.7320508075688772);
        {
            const auto v = x(5, seed);
            const T s0 = v[0] + v[4], s1 = v[1] + v[3], t0 = v[0] - v[4], t1 = v[1] - v[3];
            check("DCT-I 5", transformed(*make<T>(TransformType::Dct1, 5), v),
                  {s0 + T(2) * (s1 + v[2]), t0 + sqrt2 * t1, s0 - T(2) * v[2], t0 - sqrt2 * t1,
                   s0 - T(2) * (s1 - v[2])});
        }
        {
            const auto v = x(7, seed);
            const T s0 = v[0] + v[6], s1 = v[1] + v[5], s2 = v[2] + v[4];
            const T t0 = v[0] - v[6], t1 = v[1] - v[5], t2 = v[2] - v[4];
            check("DCT-I 7", transformed(*make<T>(TransformType::Dct1, 7), v),
                  {s0 + T(2) * ((s1 + s2) + v[3]), (t0 + sqrt3 * t1) + t2, ((s0 + s1) - s2) - T(2) * v[3],
                   t0 - T(2) * t2, ((s0 - s1) - s2) + T(2) * v[3], (t0 - sqrt3 * t1) + t2,
                   s0 - T(2) * ((s1 - s2) + v[3])});
        }
        {
            const auto v = x(9, seed);
            const Dct1Kernel<T, 9> kernel;
            const T c1 = kernel.table()[0], c3 = kernel.table()[1];  // 2 cos(pi/8), 2 cos(3 pi/8)
            const T s0 = v[0] + v[8], s1 = v[1] + v[7], s2 = v[2] + v[6], s3 = v[3] + v[5];
            const T t0 = v[0] - v[8], t1 = v[1] - v[7], t2 = v[2] - v[6], t3 = v[3] - v[5];
            check("DCT-I 9", transformed(kernel, v),
                  {s0 + T(2) * (((s1 + s2) + s3) + v[4]), ((t0 + c1 * t1) + sqrt2 * t2) + c3 * t3,
                   (s0 + sqrt2 * (s1 - s3)) - T(2) * v[4], ((t0 + c3 * t1) - sqrt2 * t2) - c1 * t3,
                   s0 - T(2) * (s2 - v[4]), ((t0 - c3 * t1) - sqrt2 * t2) + c1 * t3,
                   (s0 - sqrt2 * (s1 - s3)) - T(2) * v[4], ((t0 - c1 * t1) + sqrt2 * t2) - c3 * t3,
                   s0 - T(2) * (((s1 - s2) + s3) - v[4])});
        }
        {
            const auto v = x(17, seed);
            const Dct1Kernel<T, 17> kernel;
            const auto c = kernel.table();  // 2 cos(r pi / 16), r = 1, 2, 3, 5, 6, 7
            std::vector<T> s(8), t(8);
            for (std::size_t i = 0; i < 8; ++i) {
                s[i] = v[i] + v[16 - i];
                t[i] = v[i] - v[16 - i];
            }
            const auto y = transformed(kernel, v);
            check("DCT-I 17, X1 and X2", {y[1], y[2]},
                  {((((((t[0] + c[0] * t[1]) + c[1] * t[2]) + c[2] * t[3]) + sqrt2 * t[4]) + c[3] * t[5]) +
                    c[4] * t[6]) +
                       c[5] * t[7],
                   (((s[0] + c[1] * (s[1] - s[7])) + sqrt2 * (s[2] - s[6])) + c[4] * (s[3] - s[5])) -
                       T(2) * v[8]});
        }
        {
            const auto v = x(6, seed);
            const Dct1Kernel<T, 6> kernel;
            const T a = kernel.table()[0], b = kernel.table()[1];
            const T s0 = v[0] + v[5], s1 = v[1] + v[4], s2 = v[2] + v[3];
            const T t0 = v[0] - v[5], t1 = v[1] - v[4], t2 = v[2] - v[3];
            check("DCT-I 6", transformed(kernel, v),
                  {s0 + T(2) * (s1 + s2), t0 + a * t1 + b * t2, s0 + b * s1 - a * s2, t0 - b * t1 - a * t2,
                   s0 - a * s1 + b * s2, t0 + T(2) * (t2 - t1)});
        }
        {
            const auto v = x(8, seed);
            const Dct1Kernel<T, 8> kernel;
            const auto c = kernel.table();  // c[r - 1] = 2 cos(r pi / 7)
            const T s0 = v[0] + v[7], s1 = v[1] + v[6], s2 = v[2] + v[5], s3 = v[3] + v[4];
            const T t0 = v[0] - v[7], t1 = v[1] - v[6], t2 = v[2] - v[5], t3 = v[3] - v[4];
            const auto y = transformed(kernel, v);
            check("DCT-I 8, X1 and X2", {y[1], y[2]},
                  {t0 + c[0] * t1 + c[1] * t2 + c[2] * t3, s0 + c[1] * s1 + c[3] * s2 - c[0] * s3});
        }
        {
            const auto v = x(2, seed);
            const T c1 = Dct7Kernel<T, 2>().table()[0];
            const T h = v[0] * T(0.5);
            check("DCT-VII 2", transformed(*make<T>(TransformType::Dct7, 2), v), {h + c1 * v[1], h - v[1]});
        }
        {
            const auto v = x(3, seed);
            const auto c = Dct7Kernel<T, 3>().table();
            const T h = v[0] * T(0.5);
            check("DCT-VII 3", transformed(*make<T>(TransformType::Dct7, 3), v),
                  {h + c[0] * v[1] + c[1] * v[2], h - c[1] * v[1] - c[0] * v[2], h - v[1] + v[2]});
        }
        for (std::size_t n : {4, 8}) {
            // The last output has only unit weights: additions and subtractions alone.
            const auto v = x(n, seed);
            T last = v[0] * T(0.5);
            for (std::size_t i = 1; i < n; ++i) last = i % 2 == 1 ? last - v[i] : last + v[i];
            check("DCT-VII, last output", {transformed(*make<T>(TransformType::Dct7, n), v)[n - 1]}, {last});
        }
        {
            const auto v = x(2, seed);
            const auto s = Dst7Kernel<T, 2>().table();
            check("DST-VII 2", transformed(*make<T>(TransformType::Dst7, 2), v),
                  {s[0] * v[0] + s[1] * v[1], s[1] * v[0] - s[0] * v[1]});
        }
        {
            const auto v = x(3, seed);
            const auto s = Dst7Kernel<T, 3>().table();
            check("DST-VII 3", transformed(*make<T>(TransformType::Dst7, 3), v),
                  {s[0] * v[0] + s[1] * v[1] + s[2] * v[2], s[2] * v[0] + s[0] * v[1] - s[1] * v[2],
                   s[1] * v[0] - s[2] * v[1] + s[0] * v[2]});
        }
        {
            // Inputs that meet one table entry are summed first and multiplied
            // once (X1); s_3 x[2] is formed once and added last.
            const auto v = x(4, seed);
            const auto s = Dst7Kernel<T, 4>().table();
            const T t = s[2] * v[2];
            check("DST-VII 4", transformed(*make<T>(TransformType::Dst7, 4), v),
                  {((s[0] * v[0] + s[1] * v[1]) + s[3] * v[3]) + t, s[2] * (v[0] + v[1] - v[3]),
                   ((s[3] * v[0] - s[0] * v[1]) + s[1] * v[3]) - t, ((s[1] * v[0] - s[3] * v[1]) - s[0] * v[3]) + t});
        }
        {
            // M = 15: the products of c_3 and c_6 with x[3] and x[6] come in two
            // sums, P and Q, and c_5 x[5] in one product, each formed once and
            // added after the other terms; the unit weights of x[3], x[5] and
            // x[6] stay in place.
            const auto v = x(8, seed);
            const auto c = Dct7Kernel<T, 8>().table();  // c[j - 1] = cos(j pi / 15)
            const T h = v[0] * T(0.5);
            const T p = c[2] * v[3] + c[5] * v[6], q = c[5] * v[3] + c[2] * v[6], p5 = c[4] * v[5];
            check("DCT-VII 8", transformed(*make<T>(TransformType::Dct7, 8), v),
                  {((((h + c[0] * v[1]) + c[1] * v[2]) + c[3] * v[4]) + c[6] * v[7]) + p + p5,
                   (((h + c[2] * (v[1] - v[4])) + c[5] * (v[2] - v[7])) - v[5]) - q,
                   (((h + c[4] * (((v[1] - v[2]) - v[4]) + v[7])) - v[3]) + v[6]) + p5,
                   ((((h + c[6] * v[1]) - c[0] * v[2]) + c[1] * v[4]) - c[3] * v[7]) - q + p5,
                   (((h - c[5] * (v[1] - v[4])) - c[2] * (v[2] - v[7])) - v[5]) + p,
                   ((((h - c[3] * v[1]) - c[6] * v[2]) - c[0] * v[4]) - c[1] * v[7]) + p + p5,
                   ((((h - c[1] * v[1]) + c[3] * v[2]) - c[6] * v[4]) + c[0] * v[7]) - q + p5,
                   ((((((h - v[1]) + v[2]) - v[3]) + v[4]) - v[5]) + v[6]) - v[7]});
        }
    }
}

// A DCT-VII or DST-VII kernel of length n written plainly, over its table
// (c_j or s_j: cos or sin of pi j / M at the double nearest j/M, rounded to T).
// Each weight is found from the exact cosine or sine: 1/2 for x[0] of the
// DCT-VII (the product x[0] 0.5), +-1, 0, or + or - the table entry of its
// magnitude. An output is a sum of terms from left to right, in rising order
// of their first inputs: inputs of one table entry summed first (in rising
// order, each with its sign) and multiplied once, inputs of weight +-1 alone.
// The inputs whose index (n; n + 1 for the DST-VII) shares a factor g with M
// form a class: where the class's part of an output holds a product, it is a
// sum of its own, laid out the same way with its first term positive, and
// added (or subtracted) after the output's own terms, the classes in the
// order of their first inputs.
template <class T>
std::vector<T> plain_type7(TransformType kind, const std::vector<T>& x) {
    const std::size_t n = x.size();
    const bool dct = kind == TransformType::Dct7;
    const std::size_t period = dct ? 2 * n - 1 : 2 * n + 1;
    std::vector<T> table(dct ? n - 1 : n);
    for (std::size_t j = 1; j <= table.size(); ++j) {
        const double a = static_cast<double>(j) / static_cast<double>(period);
        table[j - 1] = static_cast<T>(testing::mpfr_trig_pi<double>(dct, a));
    }
    constexpr int half = -1, unit = -2, zero = -3;  // weights besides the table entries 0, 1, ...
    struct Weight {
        int entry;
        bool negative;
    };
    auto weight = [&](std::size_t k, std::size_t i) -> Weight {
        if (dct && i == 0) return {half, false};
        const long double exact = reference::kernel(kind, i, k, n);
        if (std::fabs(exact) < 1e-12L) return {zero, false};
        if (std::fabs(std::fabs(exact) - 1) < 1e-12L) return {unit, exact < 0};
        for (std::size_t j = 1; j <= table.size(); ++j) {
            const long double entry = dct ? reference::cos_pi_ratio(j, period) : reference::sin_pi_ratio(j, period);
            if (std::fabs(std::fabs(exact) - entry) < 1e-12L) return {static_cast<int>(j - 1), exact < 0};
        }
        ADD_FAILURE() << "no table entry for input " << i << " of output " << k;
        return {zero, false};
    };
    // The terms of the inputs `used` with weights `w`, summed from left to right.
    auto sum_of_terms = [&](const std::vector<Weight>& w, const std::vector<bool>& used, bool& any) {
        std::vector<std::size_t> firsts;  // the first input of each term
        for (std::size_t i = 0; i < n; ++i) {
            if (!used[i] || w[i].entry == zero) continue;
            bool joins = false;
            for (std::size_t f : firsts) joins = joins || (w[i].entry >= 0 && w[f].entry == w[i].entry);
            if (!joins) firsts.push_back(i);
        }
        T total = T(0);
        any = !firsts.empty();
        for (std::size_t t = 0; t < firsts.size(); ++t) {
            const Weight lead = w[firsts[t]];
            T value = x[firsts[t]];
            for (std::size_t i = firsts[t] + 1; lead.entry >= 0 && i < n; ++i)
                if (used[i] && w[i].entry == lead.entry) value = w[i].negative != lead.negative ? value - x[i] : value + x[i];
            if (lead.entry == half) value = value * T(0.5);
            if (lead.entry >= 0) value = table[static_cast<std::size_t>(lead.entry)] * value;
            total = t == 0 ? (lead.negative ? -value : value) : lead.negative ? total - value : total + value;
        }
        return total;
    };
    auto share = [&](std::size_t i) {
        const std::size_t g = std::gcd(dct ? i : i + 1, period);
        return (dct && i == 0) || g == 1 ? 0 : g;
    };
    std::vector<T> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<Weight> w(n);
        for (std::size_t i = 0; i < n; ++i) w[i] = weight(k, i);
        std::vector<bool> own(n, true);
        std::vector<std::pair<T, bool>> partials;  // value, subtracted
        for (std::size_t first = 0; first < n; ++first) {
            const std::size_t g = share(first);
            bool is_first = g != 0;
            for (std::size_t i = 0; i < first; ++i) is_first = is_first && share(i) != g;
            if (!is_first) continue;
            std::vector<bool> members(n);
            bool product = false;
            std::size_t lead = n;
            for (std::size_t i = first; i < n; ++i) {
                members[i] = share(i) == g;
                if (!members[i] || w[i].entry == zero) continue;
                product = product || w[i].entry != unit;
                if (lead == n) lead = i;
            }
            if (!product) continue;
            // The class's part with its first term positive.
            std::vector<Weight> signs = w;
            for (std::size_t i = 0; i < n; ++i) signs[i].negative = w[i].negative != w[lead].negative;
            bool any = false;
            partials.emplace_back(sum_of_terms(signs, members, any), w[lead].negative);
            for (std::size_t i = 0; i < n; ++i) own[i] = own[i] && !members[i];
        }
        bool any = false;
        T value = sum_of_terms(w, own, any);
        EXPECT_TRUE(any) << "output " << k << " without a term of its own";
        for (const auto& [partial, subtracted] : partials) value = subtracted ? value - partial : value + partial;
        y[k] = value;
    }
    return y;
}

// Every DCT-VII and DST-VII kernel is its plain scheme, bit for bit.
TYPED_TEST(DirectKernels, Type7KernelsAreTheirSchemeWrittenPlainly) {
    using T = TypeParam;
    for (const auto& [kind, lengths] : kKernels) {
        if (kind == TransformType::Dct1) continue;
        for (std::size_t n : lengths) {
            SCOPED_TRACE(name(kind, n));
            const auto kernel = make<T>(kind, n);
            for (unsigned seed = 30; seed < 33; ++seed) {
                const auto x = random_values<T>(n, seed);
                testing::expect_same_bits(transformed(*kernel, x), plain_type7<T>(kind, x));
            }
        }
    }
}

using testing::mpfr_trig_pi;

// 2 cos(pi j / d) as the DCT-I planner computes it: the cosine at the fraction
// rounded to the precision in use, rounded, and doubled.
template <class T>
T twice_cos(int j, int d) {
    return T(2) * mpfr_trig_pi<T>(true, static_cast<T>(j) / static_cast<T>(d));
}

template <class T>
std::uint64_t bits(T value) {
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(value);
    else return std::bit_cast<std::uint64_t>(value);
}

TEST(DirectKernelTables, DoubleDct1ValuesAreTwiceTheCosinesOfTheDoubleFractions) {
    EXPECT_EQ(bits(Dct1Kernel<double, 6>().table()[0]), 0x3FF9E3779B97F4A8u);
    EXPECT_EQ(bits(Dct1Kernel<double, 6>().table()[1]), 0x3FE3C6EF372FE950u);
    const auto eight = Dct1Kernel<double, 8>().table();
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(eight[j - 1], twice_cos<double>(j, 7)) << j;
    // One unit from the short decimal -0.4450418679126287: the cosine is taken
    // at the double nearest 4/7, not at 4/7.
    EXPECT_EQ(eight[3], -0.4450418679126286);
    const auto nine = Dct1Kernel<double, 9>().table();
    EXPECT_EQ(nine[0], twice_cos<double>(1, 8));
    EXPECT_EQ(nine[1], twice_cos<double>(3, 8));
    const auto seventeen = Dct1Kernel<double, 17>().table();
    const int r[] = {1, 2, 3, 5, 6, 7};
    for (int e = 0; e < 6; ++e) EXPECT_EQ(seventeen[e], twice_cos<double>(r[e], 16)) << r[e];
}

TEST(DirectKernelTables, SingleDct1ValuesAndTheirFixedConstants) {
    EXPECT_EQ(bits(Dct1Kernel<float, 6>().table()[0]), 0x3FCF1BBDu);
    EXPECT_EQ(bits(Dct1Kernel<float, 6>().table()[1]), 0x3F1E377Au);
    const auto eight = Dct1Kernel<float, 8>().table();
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(eight[j - 1], twice_cos<float>(j, 7)) << j;
    // Five units from the single nearest 2 cos(4 pi / 7).
    EXPECT_EQ(bits(eight[3]), 0xBEE3DC8Cu);
    EXPECT_EQ(bits(eight[3]) - bits(2 * testing::rounded_trig_pi<float>(true, 4, 7)), 5u);
    const auto nine = Dct1Kernel<float, 9>().table();
    EXPECT_EQ(nine[0], twice_cos<float>(1, 8));
    EXPECT_EQ(nine[1], twice_cos<float>(3, 8));
    const auto seventeen = Dct1Kernel<float, 17>().table();
    EXPECT_EQ(bits(seventeen[0]), 0x3FFB14BEu);
    const int r[] = {2, 3, 5, 6, 7};
    for (int e = 0; e < 5; ++e) EXPECT_EQ(seventeen[e + 1], twice_cos<float>(r[e], 16)) << r[e];
}

// cos or sin (j pi / M) at the double nearest j/M, rounded to double and then to T.
template <class T, class Kernel>
void expect_type7_table(bool cosine, std::size_t period) {
    const auto table = Kernel().table();
    for (std::size_t j = 1; j <= table.size(); ++j) {
        const double a = static_cast<double>(j) / static_cast<double>(period);
        EXPECT_EQ(table[j - 1], static_cast<T>(mpfr_trig_pi<double>(cosine, a))) << "j = " << j << " M = " << period;
    }
}

TYPED_TEST(DirectKernels, Type7TablesAreTheDoubleValuesRoundedOnce) {
    using T = TypeParam;
    expect_type7_table<T, Dct7Kernel<T, 2>>(true, 3);
    expect_type7_table<T, Dct7Kernel<T, 3>>(true, 5);
    expect_type7_table<T, Dct7Kernel<T, 4>>(true, 7);
    expect_type7_table<T, Dct7Kernel<T, 8>>(true, 15);
    expect_type7_table<T, Dst7Kernel<T, 2>>(false, 5);
    expect_type7_table<T, Dst7Kernel<T, 3>>(false, 7);
    expect_type7_table<T, Dst7Kernel<T, 4>>(false, 9);
    expect_type7_table<T, Dst7Kernel<T, 5>>(false, 11);
    expect_type7_table<T, Dst7Kernel<T, 6>>(false, 13);
    expect_type7_table<T, Dst7Kernel<T, 7>>(false, 15);
    expect_type7_table<T, Dst7Kernel<T, 8>>(false, 17);
    expect_type7_table<T, Dst7Kernel<T, 16>>(false, 33);
    // cos(pi/3) comes out exact, and with it the first output of the 2-point kernel.
    EXPECT_EQ((Dct7Kernel<T, 2>().table()[0]), T(0.5));
    EXPECT_EQ((Dct7Kernel<T, 8>().table()[4]), T(0.5));
    EXPECT_EQ(transformed(*make<T>(TransformType::Dct7, 2), std::vector<T>{T(3), T(5)}),
              (std::vector<T>{T(4), T(-3.5)}));
}

}  // namespace
}  // namespace velta
