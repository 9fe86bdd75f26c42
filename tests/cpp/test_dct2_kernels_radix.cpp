// DCT-II kernels 25 and 49 (p x p step with tangent and cosine tables),
// 27, 81, 243 (radix 3) and 36, 216 (radix 6): the frame, values against the long double sums, the
// listed table values, and bit for bit against each step written plainly over
// the cached kernels of the inner length.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dct2_kernel_checks.hpp"
#include "kernels/dct2_odd_square.hpp"
#include "kernels/dct2_radix3.hpp"
#include "kernels/dct2_radix6.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using testing::cached_dct2;
using testing::random_values;
using testing::transformed;

// Checks the DCT-II kernels of lengths 25 and 49 (a p x p step with tangent and cosine tables),
// 27, 81 and 243 (radix 3), and 36 and 216 (radix 6). For each length the test fetches the cached
// kernel, checks its frame and its outputs against the long double sums, and compares its tables
// with listed values or with values recomputed in each precision. Each kernel must also agree bit
// for bit with its step written out below over the cached kernel of the inner length. The as()
// helper downcasts a handle to its concrete kernel type so that tables and held inner kernels can
// be read. The larger stages must hold the very instances the cache returns for their inner
// length, and the 216-point stage's scratch and length rules are exercised.
template <class Kernel, class T>
const Kernel& as(const ExecutorHandle<T>& handle) {
    const auto* kernel = dynamic_cast<const Kernel*>(handle.get());
    EXPECT_NE(kernel, nullptr);
    return *kernel;
}

template <class T>
std::uint64_t bits(T value) {
    // Reinterprets a value as an unsigned integer of its own width, so tests can compare exact bit
    // patterns and distances in units in the last place. An 8-byte type maps to 64 bits; any other
    // type is cast to 32 bits, which std::bit_cast accepts only for a 4-byte type.
    if constexpr (sizeof(T) == 8) return std::bit_cast<std::uint64_t>(value);
    else return std::bit_cast<std::uint32_t>(value);
}

// cos(pi m / p) or sin(pi m / p) as plus or minus a correctly rounded cos or
// sin of pi a / p with a <= (p-1)/2 (the constants of the p-point kernels).
template <class T>
T signed_trig(bool cosine, long m, long p) {
    // Cosine and sine of pi m / p repeat every 2p in m, so the reduction leaves the value
    // unchanged. Every caller passes a nonnegative m, so the remainder lies in [0, 2p).
    m %= 2 * p;
    const bool second_half = m >= p;
    long r = second_half ? m - p : m;  // angle pi r / p in [0, pi)
    if (cosine) {
        // cos(pi (r + p) / p) = -cos(pi r / p); cos(pi r / p) = -cos(pi (p - r) / p).
        T sign = second_half ? T(-1) : T(1);
        // Example: m = 8, p = 5 reduces to r = 3 in the second half, with sign -1. Since 2 * 3 >
        // 5, r becomes 2 and the sign flips back, giving cos(8 pi / 5) = +cos(2 pi / 5).
        if (2 * r > p) {
            r = p - r;
            sign = -sign;
        }
        return sign * testing::rounded_trig_pi<T>(true, r, p);
    }
    const T sign = second_half ? T(-1) : T(1);
    // sin(pi r / p) equals sin(pi (p - r) / p), so reflecting the angle keeps the sign; only the
    // half-turn shift negates the sine.
    if (2 * r > p) r = p - r;
    return sign * testing::rounded_trig_pi<T>(false, r, p);
}

// ---- p x p: 25 and 49 ----------------------------------------------------

// The step written plainly, with the cached p-point kernel as inner transform.
template <class T>
std::vector<T> plain_odd_square(const std::vector<T>& x, long p, const std::vector<T>& tan, const std::vector<T>& cos) {
    // The p*p input is read as p rows of p samples, row j being x[p j .. p j + p - 1]. c = (p - 1)
    // / 2 is both the middle column and the number of symmetric column pairs around it.
    const std::size_t n = static_cast<std::size_t>(p);
    const std::size_t c = (n - 1) / 2;
    const auto inner = cached_dct2<T>(n);
    std::vector<T> u(n);
    std::vector<std::vector<T>> a(c + 1, std::vector<T>(n)), b(c + 1, std::vector<T>(n));
    // For each row, u takes the middle sample, a[e] the sum of the two samples e columns either
    // side of it, and b[e] their difference, negated on odd rows. Each of these 2c + 1 columns is
    // a p-point sequence over j.
    for (std::size_t j = 0; j < n; ++j) {
        u[j] = x[n * j + c];
        for (std::size_t e = 1; e <= c; ++e) {
            a[e][j] = x[n * j + c - e] + x[n * j + c + e];
            const T d = x[n * j + c - e] - x[n * j + c + e];
            b[e][j] = j % 2 == 0 ? d : -d;
        }
    }
    // Each sequence goes through the cached p-point kernel. Entry 0 of each result feeds the
    // outputs at multiples of p, and entries 1 .. p - 1 feed the rest.
    u = transformed(*inner, u);
    for (std::size_t e = 1; e <= c; ++e) {
        a[e] = transformed(*inner, a[e]);
        b[e] = transformed(*inner, b[e]);
    }
    std::vector<T> out(n * n);
    // Outputs at multiples of p use only entry 0. An even w combines u with the sums a under
    // cosines of pi e w / p, and an odd w combines the differences b under sines. The result is
    // negated when w / 2 is odd (w = 2, 3, 6, 7, ...).
    for (std::size_t w = 0; w < n; ++w) {
        T acc;
        if (w % 2 == 0) {
            acc = u[0];
            for (std::size_t e = 1; e <= c; ++e) acc = acc + signed_trig<T>(true, long(e * w), p) * a[e][0];
        } else {
            acc = signed_trig<T>(false, long(w), p) * b[1][0];
            for (std::size_t e = 2; e <= c; ++e) acc = acc + signed_trig<T>(false, long(e * w), p) * b[e][0];
        }
        out[n * w] = (w / 2) % 2 == 1 ? -acc : acc;
    }
    for (std::size_t t = 1; t < n; ++t) {
        std::vector<T> f(c + 1), h(c + 1);
        for (std::size_t e = 1; e <= c; ++e) {
            // Slot layout: within row t the pairs run from e = c down to 1, two slots each. The
            // first slot is for the argument e t and the second for e (p - t). For p = 5, t = 1
            // this gives arguments 2, 8, 1, 4.
            const std::size_t at = (t - 1) * 2 * c + 2 * (c - e);
            // Both values are rotations written as cos * (x + tan * y), pairing column t of a with
            // column p - t of b.
            f[e] = cos[at] * (a[e][t] + tan[at] * b[e][n - t]);
            h[e] = cos[at + 1] * (b[e][n - t] + tan[at + 1] * a[e][t]);
        }
        // out[t] is u plus every f. For each m from 1 to c, the outputs 2pm - t and 2pm + t then
        // follow by a recurrence, each subtracting the output computed just before it. With the
        // multiples of p this writes each of the p*p outputs once: for p = 5, t = 1 the chain
        // fills 1, 9, 11, 19, 21.
        T sum = u[t];
        for (std::size_t e = 1; e <= c; ++e) sum = sum + f[e];
        out[t] = sum;
        T previous = sum;
        for (std::size_t m = 1; m <= c; ++m) {
            const T sign = m % 2 == 1 ? T(1) : T(-1);
            T h_sum = signed_trig<T>(false, long(2 * m - 1), p) * h[1];
            for (std::size_t e = 2; e <= c; ++e) h_sum = h_sum + signed_trig<T>(false, long((2 * m - 1) * e), p) * h[e];
            out[2 * n * m - t] = T(2) * sign * h_sum - previous;
            T f_sum = u[t];
            for (std::size_t e = 1; e <= c; ++e) f_sum = f_sum + signed_trig<T>(true, long(2 * m * e), p) * f[e];
            out[2 * n * m + t] = -T(2) * sign * f_sum - out[2 * n * m - t];
            previous = out[2 * n * m + t];
        }
    }
    return out;
}

// Listed tangent and cosine values, by the multiple a of pi/N.
struct ListedRow {
    // a is the multiple of pi / N whose tangent and cosine follow, once as double literals and
    // once as float literals. The float values are listed on their own because the
    // single-precision tables need not equal the double value rounded to single.
    long a;
    double tan64, cos64;
    float tan32, cos32;
};
// For p = 5 the arguments e t and e (p - t), with e in {1, 2} and t in 1..4, are exactly {1, 2, 3,
// 4, 6, 8}, so every table slot has a listed row. The 49 list likewise covers every product with e
// in {1, 2, 3} and t in 1..6.
const std::vector<ListedRow> kListed25 = {
    {1, 0.12632937844610817, 0.9921147013144779, 0.12632938f, 0.9921147f},
    {2, 0.2567563603677268, 0.9685831611286311, 0.25675637f, 0.96858317f},
    {3, 0.3959280087977212, 0.9297764858882515, 0.395928f, 0.9297765f},
    {4, 0.5497546521927701, 0.8763066800438636, 0.5497546f, 0.8763067f},
    {6, 0.9390625058174923, 0.7289686274214116, 0.9390625f, 0.7289686f},
    {8, 1.5757478599686512, 0.5358267949789965, 1.5757477f, 0.5358268f},
};
const std::vector<ListedRow> kListed49 = {
    {1, 0.06420213014274806, 0.9979453927503363, 0.06420213f, 0.99794537f},
    {2, 0.12893572218130428, 0.9917900138232462, 0.12893572f, 0.99179f},
    {3, 0.19474998255567424, 0.9815591569910653, 0.19474998f, 0.98155916f},
    {4, 0.2622308807808407, 0.9672948630390295, 0.26223087f, 0.9672949f},
    {5, 0.3320228753855051, 0.9490557470106686, 0.33202288f, 0.94905573f},
    {6, 0.40485513063098655, 0.9269167573460217, 0.40485513f, 0.9269168f},
    {8, 0.5631895076757657, 0.8713187041233894, 0.5631895f, 0.8713187f},
    {9, 0.6509278654908873, 0.8380881048918406, 0.6509279f, 0.8380881f},
    {10, 0.7463193963400868, 0.8014136218679566, 0.7463194f, 0.8014136f},
    {12, 0.9684459942907201, 0.7183493500977276, 0.968446f, 0.71834934f},
    {15, 1.4335751984950351, 0.5721166601221697, 1.4335753f, 0.5721167f},
    {18, 2.2590174189537313, 0.4047833431223938, 2.2590175f, 0.40478334f},
};
// The arguments of the first table row, as listed.
const std::vector<long> kFirstRow25 = {2, 8, 1, 4};
// For p = 7, t = 1, the pairs e = 3, 2, 1 give the argument pairs (3, 18), (2, 12) and (1, 6).
const std::vector<long> kFirstRow49 = {3, 18, 2, 12, 1, 6};

template <class T, std::size_t P>
void check_odd_square(const std::vector<ListedRow>& listed, const std::vector<long>& first_row) {
    constexpr std::size_t n = P * P;
    constexpr std::size_t c = (P - 1) / 2;
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto handle = cached_dct2<T>(n);
    testing::check_frame(*handle, n, 0);
    testing::check_against_definition(*handle);

    // The kernel returns one table: the first half holds the tangents and the second half the
    // cosines at the same slots. With c pairs, two slots each and p - 1 rows, each half has 2c(p -
    // 1) entries: 16 for 25 and 36 for 49.
    const auto tables = as<Dct2OddSquareKernel<T, P>>(handle).tables();
    const std::size_t half = tables.size() / 2;
    const std::vector<T> tan(tables.begin(), tables.begin() + half), cos(tables.begin() + half, tables.end());
    ASSERT_EQ(half, 2 * c * (P - 1));
    // Row t, pair of e: the arguments e t and e (p - t); each has its listed value.
    for (std::size_t t = 1; t < P; ++t) {
        for (std::size_t e = c; e >= 1; --e) {
            for (std::size_t second = 0; second < 2; ++second) {
                const long a = long(e * (second ? P - t : t));
                const std::size_t at = (t - 1) * 2 * c + 2 * (c - e) + second;
                // Only row t = 1 is compared with first_row, which holds just the 2c arguments of
                // that row. The later rows are checked through their listed values alone.
                if (t == 1) {
                    EXPECT_EQ(a, first_row[at]);
                }
                // A float table is compared with the float literal, not with the double literal
                // rounded to single, because the two can differ by a unit.
                for (const auto& row : listed) {
                    if (row.a != a) continue;
                    EXPECT_EQ(tan[at], sizeof(T) == 8 ? T(row.tan64) : T(row.tan32)) << "tan a = " << a;
                    EXPECT_EQ(cos[at], sizeof(T) == 8 ? T(row.cos64) : T(row.cos32)) << "cos a = " << a;
                }
            }
        }
    }
    testing::check_against_plain(*handle, 40,
                                 [&](const std::vector<T>& x) { return plain_odd_square<T>(x, long(P), tan, cos); });
    // Rounding carried along the chains stays small.
    double worst = 0;
    for (unsigned seed = 50; seed < 60; ++seed) {
        const auto x = random_values<T>(n, seed);
        const auto y = transformed(*handle, x);
        const auto expected = reference::dct2<T>(x);
        for (std::size_t k = 0; k < n; ++k) worst = std::max(worst, double(std::fabs(y[k] - expected[k])));
    }
    EXPECT_LT(worst, sizeof(T) == 8 ? 1e-13 : 1e-5);
    testing::check_impulse_at_zero(*handle, sizeof(T) == 8 ? 2e-15 : 2e-6);
    // Output 0 of the all-ones block is the sum of n ones and must come out as exactly n.
    EXPECT_EQ(transformed(*handle, std::vector<T>(n, T(1)))[0], T(n));
}

TEST(Dct2KernelOddSquare, Kernel25) {
    check_odd_square<double, 5>(kListed25, kFirstRow25);
    check_odd_square<float, 5>(kListed25, kFirstRow25);
}

TEST(Dct2KernelOddSquare, Kernel49) {
    check_odd_square<double, 7>(kListed49, kFirstRow49);
    check_odd_square<float, 7>(kListed49, kFirstRow49);
}

TEST(Dct2KernelOddSquare, SinglePrecisionArgumentsMoveSomeValues) {
    // tan(8 pi / 25) at the float nearest 8/25 is 1.5757477 (bits 0x3fc9b21a),
    // one unit below the double value rounded to single.
    const auto tables = as<Dct2Kernel25<float>>(cached_dct2<float>(25)).tables();
    // Slot 1 is row t = 1, pair e = 2, second argument e (p - t) = 8, so it holds tan(8 pi / 25).
    EXPECT_EQ(bits(tables[1]), 0x3fc9b21au);
    EXPECT_EQ(bits(static_cast<float>(tanpi(0.32))), 0x3fc9b21bu);
    const auto doubles = as<Dct2Kernel25<double>>(cached_dct2<double>(25)).tables();
    // Double tables: tanpi and cospi at the double nearest a/N.
    const std::size_t half = doubles.size() / 2;
    for (std::size_t t = 1; t < 5; ++t)
        for (std::size_t e = 2; e >= 1; --e)
            for (std::size_t second = 0; second < 2; ++second) {
                // This is the slot layout with p = 5, c = 2: at = 4 (t - 1) + 2 (2 - e) + second.
                const std::size_t at = (t - 1) * 4 + 2 * (2 - e) + second;
                const double x = double(e * (second ? 5 - t : t)) / 25.0;
                EXPECT_EQ(doubles[at], tanpi(x));
                EXPECT_EQ(doubles[half + at], cospi(x));
            }
}

// ---- radix 3: 27, 81, 243 -------------------------------------------------

// The radix-3 step written plainly, with the cached M-point kernel inside.
template <class T>
std::vector<T> plain_radix3(const std::vector<T>& x, const T* rows) {
    // N = 3M. The first third is read forward as x[m], the second third backwards as a = x[2M - 1
    // - m], and the last third forward as b = x[2M + m].
    const std::size_t m_count = x.size() / 3;
    const auto inner = cached_dct2<T>(m_count);
    std::vector<T> u(m_count), p(m_count), q(m_count);
    for (std::size_t m = 0; m < m_count; ++m) {
        const T a = x[2 * m_count - 1 - m], b = x[2 * m_count + m];
        // c and d feed two rotations whose four coefficients for m are rows[4m .. 4m + 3], in the
        // layout expected_rows builds; u is the plain three-term sum.
        const T c = T(2) * x[m] - (a + b), d = a - b;
        u[m] = x[m] + (a + b);
        p[m] = rows[4 * m] * c + rows[4 * m + 1] * d;
        q[m] = rows[4 * m + 2] * c + rows[4 * m + 3] * d;
    }
    u = transformed(*inner, u);
    p = transformed(*inner, p);
    q = transformed(*inner, q);
    std::vector<T> out(x.size());
    // Entry 0 of p and q is halved. Output 3j is u[j], and outputs 3j + 1 and 3j + 2 subtract the
    // output mirrored about 3j: out[4] = p[1] - out[2] and out[5] = q[1] - out[1].
    out[0] = u[0];
    out[1] = p[0] * T(0.5);
    out[2] = q[0] * T(0.5);
    for (std::size_t j = 1; j < m_count; ++j) {
        out[3 * j] = u[j];
        out[3 * j + 1] = p[j] - out[3 * j - 1];
        out[3 * j + 2] = q[j] - out[3 * j - 2];
    }
    return out;
}

// Rows of length n computed here by the rule of each precision.
template <class T>
std::vector<T> expected_rows(std::size_t n) {
    // Four entries for each m, with f = 2m + 1: cos and sqrt(3) * sin of pi f / (2N), then cos and
    // minus sqrt(3) * sin of pi f / N. Both fractions are formed in T, so single-precision rows
    // come from single-rounded arguments. N = 27 gives 36 entries and N = 81 gives 108.
    std::vector<T> rows;
    for (std::size_t m = 0; m < n / 3; ++m) {
        const T f = T(2 * m + 1);
        const T sqrt3 = sizeof(T) == 8 ? T(1.7320508075688772) : T(1.7320508f);
        const auto once = sincospi(f / T(2 * n));
        const auto twice = sincospi((f + f) / T(2 * n));
        rows.insert(rows.end(), {once.cos, once.sin * sqrt3, twice.cos, -(twice.sin * sqrt3)});
    }
    return rows;
}

template <class T>
void check_radix3_kernel(std::size_t n, std::size_t reported_scratch, std::span<const T> rows) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto handle = cached_dct2<T>(n);
    // reported_scratch is the scratch length the frame check expects: 27 and 81 for the two
    // smaller kernels, 0 for the 243-point stage.
    testing::check_frame(*handle, n, reported_scratch);
    // The recurrences carry rounding along the outputs, so the longer kernels
    // lose a little more than a direct evaluation would.
    testing::check_against_definition(*handle, n > 81 ? 3 : 1);
    EXPECT_EQ(std::vector<T>(rows.begin(), rows.end()), expected_rows<T>(n));
    testing::check_against_plain(*handle, 60, [&](const std::vector<T>& x) { return plain_radix3<T>(x, rows.data()); });
    const auto ones = transformed(*handle, std::vector<T>(n, T(1)));
    EXPECT_EQ(ones[0], T(n));
    for (std::size_t k = 1; k < n; ++k) EXPECT_NEAR(ones[k], 0.0, sizeof(T) == 8 ? 1e-12 : 1e-4) << k;
    // An impulse at the last sample enters the step as b at m = M - 1. Output k must then equal
    // cos(pi (2N - 1) k / (2N)), the DCT-II basis value at j = N - 1.
    std::vector<T> last(n, T(0));
    last[n - 1] = T(1);
    const auto y = transformed(*handle, last);
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(y[k], double(reference::cos_pi_ratio((2 * n - 1) * k, 2 * n)), sizeof(T) == 8 ? 1e-14 : 1e-5);
}

template <class T>
void check_radix3_family() {
    const auto k27 = cached_dct2<T>(27);
    const auto k81 = cached_dct2<T>(81);
    const auto k243 = cached_dct2<T>(243);
    check_radix3_kernel<T>(27, 27, as<Dct2Kernel27<T>>(k27).table());
    const auto table81 = as<Dct2Kernel81<T>>(k81).table();
    // The 81-point kernel's first rows are its own copy of the 27-point table.
    EXPECT_TRUE(std::equal(table81.begin(), table81.begin() + 36, as<Dct2Kernel27<T>>(k27).table().begin()));
    // subspan(36) skips the embedded 27-point rows, leaving the 108 entries that
    // expected_rows<T>(81) builds.
    check_radix3_kernel<T>(81, 81, table81.subspan(36));
    check_radix3_kernel<T>(243, 0, as<Dct2Kernel243<T>>(k243).table());
    // The stage holds the very instance that plans of length 81 receive.
    EXPECT_EQ(as<Dct2Kernel243<T>>(k243).inner().get(), k81.get());
}

TEST(Dct2KernelRadix3, DoublePrecision) { check_radix3_family<double>(); }
TEST(Dct2KernelRadix3, SinglePrecision) { check_radix3_family<float>(); }

TEST(Dct2KernelRadix3, RowNineOfTheTwentySevenPointTable) {
    const auto doubles = as<Dct2Kernel27<double>>(cached_dct2<double>(27)).table();
    // Entries 16 to 19 are the row for m = 4, f = 9, whose angles 9 pi / 54 and 18 pi / 54 are pi
    // / 6 and pi / 3. The rounded products show here: sqrt(3) * sin(pi / 6) lands just below
    // cos(pi / 6), and -sqrt(3) * sin(pi / 3) just short of -1.5.
    EXPECT_EQ(doubles[16], 0.8660254037844387);
    EXPECT_EQ(doubles[17], 0.8660254037844386);
    EXPECT_EQ(doubles[18], 0.5);
    EXPECT_EQ(doubles[19], -1.4999999999999998);
    const auto singles = as<Dct2Kernel27<float>>(cached_dct2<float>(27)).table();
    EXPECT_EQ(bits(singles[16]), 0x3F5DB3D7u);
    EXPECT_EQ(bits(singles[17]), 0x3F5DB3D7u);
    EXPECT_EQ(bits(singles[18]), 0x3EFFFFFFu);
    EXPECT_EQ(bits(singles[19]), 0xBFC00000u);
    // fill_dct2_kernel27_twiddles writes 36 doubles into a plain array, and they must equal the
    // cached kernel's table in order.
    std::array<double, 36> filled{};
    fill_dct2_kernel27_twiddles(filled);
    EXPECT_TRUE(std::equal(filled.begin(), filled.end(), doubles.begin()));
}

// ---- radix 6: 36, 216 -------------------------------------------------------

template <class T>
std::vector<T> expected_rows6(std::size_t n) {
    // Seven entries for each j, with f = 2j + 1 and angle unit pi f / (2N): cos and sqrt(3) * sin
    // at 1 and 2 units, cos at 3 units, then cos and minus sqrt(3) * sin at 5 units. N = 36 gives
    // 42 entries and N = 216 gives 252.
    std::vector<T> rows;
    const T sqrt3 = sizeof(T) == 8 ? T(1.7320508075688772) : T(1.7320508f);
    for (std::size_t j = 0; j < n / 6; ++j) {
        const std::size_t f = 2 * j + 1;
        const auto at = [&](std::size_t k) { return sincospi(T(k * f) / T(2 * n)); };
        rows.insert(rows.end(), {at(1).cos, at(1).sin * sqrt3, at(2).cos, at(2).sin * sqrt3, at(3).cos, at(5).cos,
                                 -(at(5).sin * sqrt3)});
    }
    return rows;
}

// The radix-6 step written plainly, with the cached n-point kernel inside.
template <class T>
std::vector<T> plain_radix6(const std::vector<T>& x, const T* rows) {
    const std::size_t n = x.size() / 6;
    const auto inner = cached_dct2<T>(n);
    std::vector<std::vector<T>> v(6, std::vector<T>(n));
    for (std::size_t j = 0; j < n; ++j) {
        // N = 6n. The six samples for j come from the six blocks of n, read forward in blocks 0, 2
        // and 4 and backward in blocks 1, 3 and 5.
        const T a0 = x[j], a1 = x[2 * n - 1 - j], a2 = x[2 * n + j], a3 = x[4 * n - 1 - j], a4 = x[4 * n + j],
                a5 = x[6 * n - 1 - j];
        const T u = a1 + a4, w = a2 + a3, r = a1 - a4, s = a2 - a3;
        const T e1 = (T(2) * a0 + (r + s)) - T(2) * a5, g1 = r - s;
        const T e2 = T(2) * a5 + (T(2) * a0 - (u + w)), g2 = u - w;
        const T e3 = T(2) * ((a0 - (r + s)) - a5);
        const T* row = rows + 7 * j;
        v[0][j] = a5 + (a0 + (u + w));
        v[1][j] = row[0] * e1 + row[1] * g1;
        v[2][j] = row[2] * e2 + row[3] * g2;
        v[3][j] = row[4] * e3;
        // No 4-unit pair is stored. The double-angle identities derive it from the 2-unit pair: 2
        // C2 (C2 e2 - S2 g2) - e2 = cos(2 theta) e2 - sqrt(3) sin(2 theta) g2, where C2 = cos
        // theta and S2 = sqrt(3) sin theta.
        v[4][j] = T(2) * row[2] * (row[2] * e2 - row[3] * g2) - e2;
        v[5][j] = row[5] * e1 + row[6] * g1;
    }
    for (auto& sequence : v) sequence = transformed(*inner, sequence);
    std::vector<T> out(6 * n);
    out[0] = v[0][0];
    // Entry 0 of v[1] .. v[5] is halved. Each later output 6k + b subtracts the output mirrored
    // about 6k, e.g. out[7] = v[1][1] - out[5] and out[11] = v[5][1] - out[1].
    for (std::size_t b = 1; b < 6; ++b) out[b] = T(0.5) * v[b][0];
    for (std::size_t k = 1; k < n; ++k) {
        out[6 * k] = v[0][k];
        for (std::size_t b = 1; b < 6; ++b) out[6 * k + b] = v[b][k] - out[6 * k - b];
    }
    return out;
}

template <class T>
void check_radix6_values(std::size_t n, std::span<const T> rows) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto handle = cached_dct2<T>(n);
    testing::check_against_definition(*handle, n > 36 ? 3 : 1);
    EXPECT_EQ(std::vector<T>(rows.begin(), rows.end()), expected_rows6<T>(n));
    testing::check_against_plain(*handle, 90, [&](const std::vector<T>& x) { return plain_radix6<T>(x, rows.data()); });
    const T v = T(-0.75);
    // n * v is -27 for 36 and -162 for 216, both exact in either precision. Every other output
    // must cancel to an exact zero.
    const auto flat = transformed(*handle, std::vector<T>(n, v));
    EXPECT_NEAR(flat[0], double(n) * double(v), 1e-9);
    for (std::size_t k = 1; k < n; ++k) EXPECT_EQ(flat[k], T(0)) << k;
    testing::check_impulse_at_zero(*handle, (sizeof(T) == 8 ? 1e-15 : 1e-6) * (n > 36 ? 10 : 1));
}

// The 216-point stage checks and uses a scratch in execute_with_scratch only.
template <class T>
void check_scratch_rules_216() {
    SCOPED_TRACE(::testing::Message() << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(216);
    EXPECT_EQ(kernel->length(), 216u);
    EXPECT_EQ(kernel->scratch_length(), 216u);
    // Two blocks of 216 from seed 100. source stays untouched, to rebuild data and to confirm that
    // the out-of-place calls do not write to their input.
    const auto source = random_values<T>(2 * 216, 100);
    auto data = source;
    std::vector<T> short_scratch(215), empty;
    // A scratch one short is refused with both sizes and leaves data unchanged. An empty input
    // with an empty scratch is refused too, so the scratch size is checked even when there are no
    // blocks.
    EXPECT_EQ(kernel->execute_with_scratch(data, short_scratch).error(), DctError::invalid_scratch_size(216, 215));
    EXPECT_EQ(data, source);
    EXPECT_EQ(kernel->execute_with_scratch(empty, empty).error(), DctError::invalid_scratch_size(216, 0));
    std::vector<T> odd(217, T(1));
    // 217 is no multiple of 216, and that error is reported ahead of the short scratch passed with
    // it. execute on an empty input succeeds with zero blocks.
    EXPECT_EQ(kernel->execute_with_scratch(odd, short_scratch).error(), DctError::invalid_size_multiplier(217, 216));
    EXPECT_EQ(kernel->execute(odd).error(), DctError::invalid_size_multiplier(217, 216));
    EXPECT_TRUE(kernel->execute(empty).has_value());

    // The reference: two one-block out-of-place calls.
    std::vector<T> expected(source.size());
    // The reference transforms each block on its own, out of place.
    for (std::size_t b = 0; b < 2; ++b) {
        std::vector<T> block(source.begin() + 216 * b, source.begin() + 216 * (b + 1)), out(216);
        ASSERT_TRUE(kernel->execute_out_of_place(block, out).has_value());
        std::copy(out.begin(), out.end(), expected.begin() + 216 * b);
    }
    // The oversized scratch is filled with 7 so the loop below can confirm that only its first 216
    // entries were used.
    std::vector<T> scratch(300, T(7));
    data = source;
    ASSERT_TRUE(kernel->execute_with_scratch(data, scratch).has_value());
    testing::expect_same_bits(data, expected);
    for (std::size_t i = 216; i < 300; ++i) EXPECT_EQ(scratch[i], T(7)) << i;
    data = source;
    ASSERT_TRUE(kernel->execute(data).has_value());
    testing::expect_same_bits(data, expected);
    std::vector<T> out(source.size());
    // The out-of-place calls accept an empty or a short scratch and still give the reference bits.
    ASSERT_TRUE(kernel->execute_out_of_place_with_scratch(source, out, empty).has_value());
    testing::expect_same_bits(out, expected);
    ASSERT_TRUE(kernel->execute_out_of_place_with_scratch(source, out, short_scratch).has_value());
    testing::expect_same_bits(out, expected);
    EXPECT_EQ(source, random_values<T>(2 * 216, 100));
    std::vector<T> longer(217);
    // A length of 217 on either side of an out-of-place call is refused with the size-multiplier
    // error.
    EXPECT_EQ(kernel->execute_out_of_place(longer, out).error(), DctError::invalid_size_multiplier(217, 216));
    EXPECT_EQ(kernel->execute_out_of_place(source, longer).error(), DctError::invalid_size_multiplier(217, 216));
}

template <class T>
void check_radix6_family() {
    const auto k36 = cached_dct2<T>(36);
    const auto k216 = cached_dct2<T>(216);
    testing::check_frame(*k36, 36, 0);
    const auto state36 = as<Dct2Kernel36<T>>(k36).state();
    check_radix6_values<T>(36, state36.first(42));
    // The 36-point state holds the 42 row entries and then one more value, which must equal
    // held_sin_pi_over_3<T>().
    EXPECT_EQ(state36[42], held_sin_pi_over_3<T>());
    check_radix6_values<T>(216, as<Dct2Kernel216<T>>(k216).table());
    EXPECT_EQ(as<Dct2Kernel216<T>>(k216).inner().get(), k36.get());
    check_scratch_rules_216<T>();
}

TEST(Dct2KernelRadix6, DoublePrecision) { check_radix6_family<double>(); }
TEST(Dct2KernelRadix6, SinglePrecision) { check_radix6_family<float>(); }

TEST(Dct2KernelRadix6, SinglePrecisionArgumentsMoveTheTable) {
    // C5 of row j = 3 (cos(35 pi / 72)) at the float nearest 35/72 is six
    // units in the last place from the correctly rounded value.
    const auto state = as<Dct2Kernel36<float>>(cached_dct2<float>(36)).state();
    const float rounded = testing::rounded_trig_pi<float>(true, 35, 72);
    // Slot 3 * 7 + 5 is row j = 3, entry 5, the cosine at 5 units with f = 7. The difference of
    // the bit patterns as signed longs counts units in the last place between these two positive
    // floats.
    const auto distance = std::abs(static_cast<long>(bits(state[3 * 7 + 5])) - static_cast<long>(bits(rounded)));
    EXPECT_EQ(distance, 6);
}

}  // namespace
}  // namespace velta
