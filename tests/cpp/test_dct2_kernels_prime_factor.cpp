// Prime-factor DCT-II kernels 12, 15, 20, 21, 24, 30, 35, 42, 48: the frame, values
// against the long double sums, the index and output maps against the listed
// tables, and bit for bit against the scheme written plainly over the cached
// kernels of the inner length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dct2_kernel_checks.hpp"
#include "kernels/dct2_prime_factor.hpp"

namespace velta {
namespace {

using testing::cached_dct2;
using testing::random_values;
using testing::transformed;

using Grid = std::vector<std::vector<std::size_t>>;  // [row][column] -> input index

// The listed maps (rows rho = 0 .. p-1, columns j = 0 .. q-1).
const Grid kMap12 = {{7, 1, 10, 4}, {0, 6, 5, 11}, {8, 9, 2, 3}};
// Grids list input indices by row and column, and each index of the transform appears once: here
// every one of 0 to 14 occurs exactly one time in the three rows of five.
const Grid kMap15 = {{10, 1, 7, 13, 4}, {0, 11, 12, 6, 5}, {9, 8, 2, 3, 14}};
const Grid kMap20 = {{7, 17, 2, 12}, {0, 9, 10, 19}, {8, 1, 18, 11}, {16, 6, 13, 3}, {15, 14, 5, 4}};
const Grid kMap21 = {{13, 1, 16, 10, 4, 19, 7}, {0, 12, 11, 17, 18, 5, 6}, {14, 15, 2, 3, 9, 8, 20}};
const Grid kMap30 = {{12, 22, 2, 27, 7, 17},
                     {0, 10, 9, 20, 19, 29},
                     {11, 1, 21, 8, 28, 18},
                     {23, 13, 26, 3, 16, 6},
                     {24, 25, 14, 15, 4, 5}};
const Grid kMap42 = {{24, 10, 38, 3, 31, 17}, {0, 13, 14, 27, 28, 41}, {23, 37, 9, 32, 4, 18},
                     {36, 22, 33, 8, 19, 5},  {12, 1, 26, 15, 40, 29}, {11, 25, 2, 39, 16, 30},
                     {35, 34, 21, 20, 7, 6}};
const Grid kMap35 = {{27, 12, 2, 17, 32, 22, 7},
                     {0, 29, 30, 10, 9, 19, 20},
                     {28, 1, 11, 31, 18, 8, 21},
                     {13, 26, 16, 3, 23, 33, 6},
                     {14, 15, 25, 24, 4, 5, 34}};

// For p = 3, column j is x_j, x_{2q-1-j}, x_{2q+j}, and row 0 holds the one whose 2n+1 is a multiple of 3.
Grid three_row_map(std::size_t q) {
    // One row for each residue of the 3-point stage and one column for each input of the q-point
    // kernel.
    Grid grid(3, std::vector<std::size_t>(q));
    for (std::size_t j = 0; j < q; ++j) {
        // The three inputs of column j stay below 3q: the largest, 2q + j, is at most 3q - 1.
        const std::size_t members[] = {j, 2 * q - 1 - j, 2 * q + j};
        for (std::size_t n : members) {
            // The sign alternates with j, and the + 3 then % 3 is needed because % of a negative
            // long keeps the sign in C++. For q = 4, j = 0, the members 0, 7, 8 have 2n+1 = 1, 15,
            // 17 and rho = 1, 0, 2.
            const long rho = ((j % 2 == 0 ? 1 : -1) * long(2 * n + 1) % 3 + 3) % 3;
            // The member's +-(2n+1) congruent to +(2j+1) mod 4q decides the sign.
            const bool plus = (2 * n + 1) % (4 * q) == 2 * j + 1;
            // A negated member sits in row -rho mod 3. For q = 4, j = 0: 15 mod 16 is not 1, so 7
            // goes to row (3 - 0) % 3 = 0, while 0 and 8 keep rows 1 and 2. This reproduces column
            // 0 of kMap12.
            const long row = plus ? rho : (3 - rho) % 3;
            grid[std::size_t(row)][j] = n;
        }
    }
    return grid;
}

// Copies the library's fixed input table into a Grid so that EXPECT_EQ can compare it with the
// listed tables and print both on a mismatch.
template <std::size_t P, std::size_t Q>
Grid kernel_map() {
    Grid grid(P, std::vector<std::size_t>(Q));
    for (std::size_t r = 0; r < P; ++r)
        for (std::size_t j = 0; j < Q; ++j) grid[r][j] = prime_factor::Map<P, Q>::input[r][j];
    return grid;
}

// Grids of the 24- and 48-point kernels are compared with the generated rule. The rule is also
// checked against the listed 12-point grid. The alpha and beta values are the same ones passed to
// Plain in check_prime_factor_family.
TEST(Dct2KernelPrimeFactor, IndexMapsAreTheListedOnes) {
    EXPECT_EQ((kernel_map<3, 4>()), kMap12);
    EXPECT_EQ((kernel_map<3, 5>()), kMap15);
    EXPECT_EQ((kernel_map<5, 4>()), kMap20);
    EXPECT_EQ((kernel_map<3, 7>()), kMap21);
    EXPECT_EQ((kernel_map<5, 7>()), kMap35);
    EXPECT_EQ((kernel_map<5, 6>()), kMap30);
    EXPECT_EQ((kernel_map<7, 6>()), kMap42);
    EXPECT_EQ((prime_factor::Map<5, 6>::alpha), 4u);
    EXPECT_EQ((prime_factor::Map<5, 6>::beta), 5u);
    EXPECT_EQ((prime_factor::Map<7, 6>::alpha), 5u);
    EXPECT_EQ((prime_factor::Map<7, 6>::beta), 7u);
    EXPECT_EQ((kernel_map<3, 8>()), three_row_map(8));
    EXPECT_EQ((kernel_map<3, 16>()), three_row_map(16));
    EXPECT_EQ(three_row_map(4), kMap12);
    EXPECT_EQ((prime_factor::Map<3, 4>::alpha), 1u);
    EXPECT_EQ((prime_factor::Map<3, 4>::beta), 11u);
    EXPECT_EQ((prime_factor::Map<5, 4>::beta), 13u);
    EXPECT_EQ((prime_factor::Map<3, 8>::alpha), 2u);
    EXPECT_EQ((prime_factor::Map<3, 16>::beta), 43u);
    EXPECT_EQ((prime_factor::Map<3, 5>::alpha), 2u);
    EXPECT_EQ((prime_factor::Map<3, 7>::beta), 19u);
    EXPECT_EQ((prime_factor::Map<5, 7>::beta), 17u);
}

// A listed output: X_k = ws DW^a[wi] + zs DZ^a[zi] (a sign of 0: no such term).
struct Listed {
    std::size_t k, a;
    int ws;
    std::size_t wi;
    int zs;
    std::size_t zi;
};

// 12 in the terms of DW^1 = -Y^P and DZ^1 = Y^Q; 15 and 20 as listed.
const std::vector<Listed> kOutputs12 = {
    {0, 0, 1, 0, 0, 0},  {3, 0, 1, 1, 0, 0},   {6, 0, 1, 2, 0, 0},   {9, 0, 1, 3, 0, 0},
    {4, 1, 0, 0, 1, 0},  {8, 1, -1, 0, 0, 0},  {5, 1, -1, 1, 1, 3},  {11, 1, -1, 1, -1, 3},
    {2, 1, -1, 2, 1, 2}, {10, 1, 1, 2, 1, 2},  {1, 1, -1, 3, 1, 1},  {7, 1, 1, 3, 1, 1},
};
const std::vector<Listed> kOutputs15 = {
    {0, 0, 1, 0, 0, 0},   {3, 0, 1, 1, 0, 0},   {6, 0, 1, 2, 0, 0},   {9, 0, 1, 3, 0, 0},  {12, 0, 1, 4, 0, 0},
    {5, 1, 0, 0, 1, 0},   {10, 1, -1, 0, 0, 0}, {1, 1, -1, 3, 1, 2},  {11, 1, 1, 3, 1, 2}, {2, 1, -1, 4, 1, 1},
    {8, 1, 1, 4, 1, 1},   {4, 1, -1, 2, 1, 3},  {14, 1, 1, 2, 1, 3},  {7, 1, -1, 1, 1, 4}, {13, 1, -1, 1, -1, 4},
};
const std::vector<Listed> kOutputs20 = {
    {0, 0, 1, 0, 0, 0},   {5, 0, 1, 1, 0, 0},    {10, 0, 1, 2, 0, 0},   {15, 0, 1, 3, 0, 0},  {16, 1, 1, 0, 0, 0},
    {4, 1, 0, 0, 1, 0},   {8, 2, -1, 0, 0, 0},   {12, 2, 0, 0, 1, 0},   {1, 1, 1, 3, 1, 1},   {9, 1, -1, 3, 1, 1},
    {11, 1, 1, 1, 1, 3},  {19, 1, -1, 1, 1, 3},  {6, 1, 1, 2, 1, 2},    {14, 1, -1, 2, 1, 2}, {2, 2, -1, 2, 1, 2},
    {18, 2, -1, 2, -1, 2}, {3, 2, -1, 1, 1, 3},  {13, 2, -1, 1, -1, 3}, {7, 2, -1, 3, 1, 1},  {17, 2, 1, 3, 1, 1},
};

const std::vector<Listed> kOutputs30 = {
    {0, 0, 1, 0, 0, 0}, {5, 0, 1, 1, 0, 0}, {10, 0, 1, 2, 0, 0}, {15, 0, 1, 3, 0, 0}, {20, 0, 1, 4, 0, 0},
    {25, 0, 1, 5, 0, 0}, {24, 1, 1, 0, 0, 0}, {6, 1, 0, 0, 1, 0}, {12, 2, -1, 0, 0, 0}, {18, 2, 0, 0, 1, 0},
    {1, 1, 1, 5, 1, 1}, {11, 1, -1, 5, 1, 1}, {4, 1, 1, 4, 1, 2}, {16, 1, -1, 4, 1, 2}, {9, 1, 1, 3, 1, 3},
    {21, 1, -1, 3, 1, 3}, {14, 1, 1, 2, 1, 4}, {26, 1, -1, 2, 1, 4}, {19, 1, 1, 1, 1, 5},
    {29, 1, 1, 1, -1, 5}, {13, 2, -1, 5, 1, 1}, {23, 2, 1, 5, 1, 1}, {8, 2, -1, 4, 1, 2}, {28, 2, 1, 4, 1, 2},
    {3, 2, -1, 3, 1, 3}, {27, 2, -1, 3, -1, 3}, {2, 2, -1, 2, 1, 4}, {22, 2, -1, 2, -1, 4},
    {7, 2, -1, 1, 1, 5}, {17, 2, -1, 1, -1, 5},
};
const std::vector<Listed> kOutputs42 = {
    {0, 0, 1, 0, 0, 0}, {7, 0, 1, 1, 0, 0}, {14, 0, 1, 2, 0, 0}, {21, 0, 1, 3, 0, 0}, {28, 0, 1, 4, 0, 0},
    {35, 0, 1, 5, 0, 0}, {24, 1, 1, 0, 0, 0}, {18, 1, 0, 0, 1, 0}, {36, 2, -1, 0, 0, 0}, {6, 2, 0, 0, 1, 0},
    {12, 3, -1, 0, 0, 0}, {30, 3, 0, 0, 1, 0}, {11, 1, 1, 5, 1, 1}, {25, 1, -1, 5, 1, 1}, {4, 1, 1, 4, 1, 2},
    {32, 1, -1, 4, 1, 2}, {3, 1, 1, 3, 1, 3}, {39, 1, -1, 3, 1, 3}, {10, 1, 1, 2, 1, 4}, {38, 1, 1, 2, -1, 4},
    {17, 1, 1, 1, 1, 5}, {31, 1, 1, 1, -1, 5}, {1, 2, -1, 5, 1, 1}, {13, 2, 1, 5, 1, 1}, {8, 2, -1, 4, 1, 2},
    {20, 2, 1, 4, 1, 2}, {15, 2, -1, 3, 1, 3}, {27, 2, 1, 3, 1, 3}, {22, 2, -1, 2, 1, 4}, {34, 2, 1, 2, 1, 4},
    {29, 2, -1, 1, 1, 5}, {41, 2, 1, 1, 1, 5}, {23, 3, -1, 5, 1, 1}, {37, 3, 1, 5, 1, 1},
    {16, 3, -1, 4, 1, 2}, {40, 3, -1, 4, -1, 2}, {9, 3, -1, 3, 1, 3}, {33, 3, -1, 3, -1, 3},
    {2, 3, -1, 2, 1, 4}, {26, 3, -1, 2, -1, 4}, {5, 3, -1, 1, 1, 5}, {19, 3, -1, 1, -1, 5},
};

// Checks every listed entry against the library's output table for the length P * Q.
template <std::size_t P, std::size_t Q>
void expect_outputs(const std::vector<Listed>& listed) {
    // The list must hold as many entries as the kernel has outputs.
    ASSERT_EQ(listed.size(), P * Q);
    for (const auto& l : listed) {
        const auto& o = prime_factor::Map<P, Q>::outputs[l.k];
        SCOPED_TRACE(::testing::Message() << "N = " << P * Q << ", X" << l.k);
        EXPECT_EQ(o.a, l.a);
        EXPECT_EQ(o.w.sign, l.ws);
        // An absent term is listed with index 0, and that index is not checked.
        if (l.ws != 0) {
            EXPECT_EQ(o.w.index, l.wi);
        }
        EXPECT_EQ(o.z.sign, l.zs);
        if (l.zs != 0) {
            EXPECT_EQ(o.z.index, l.zi);
        }
    }
}

// These output tables cover the 12-, 15-, 20-, 30- and 42-point kernels. The plain scheme below
// derives the outputs of every length from alpha and beta.
TEST(Dct2KernelPrimeFactor, OutputMapsAreTheListedOnes) {
    expect_outputs<3, 4>(kOutputs12);
    expect_outputs<3, 5>(kOutputs15);
    expect_outputs<5, 4>(kOutputs20);
    expect_outputs<5, 6>(kOutputs30);
    expect_outputs<7, 6>(kOutputs42);
}

// ---- the scheme written plainly ----------------------------------------------

// A q-point result read at any index: D[-b] = D[b], D[b+4q] = D[b], D[2q-b] = -D[b].
template <class T>
T extended(const std::vector<T>& d, long b) {
    const long q = long(d.size());
    // Reduces b to 0 .. 4q-1; the second step is needed because % keeps the sign of a negative b.
    b %= 4 * q;
    if (b < 0) b += 4 * q;
    // Folds b from above 2q back by the evenness D[-b] = D[b]. For q = 4, b = -3 becomes 13 and
    // then 3.
    if (b > 2 * q) b = 4 * q - b;
    // Antisymmetry about q gives D[q] = -D[q], so this value is zero.
    if (b == q) return T(0);
    // For q < b <= 2q, antisymmetry mirrors b to 2q - b with the sign flipped. For q = 4, b = 6
    // reads -d[2] and b = 8 reads -d[0].
    if (b > q) return -d[std::size_t(2 * q - b)];
    return d[std::size_t(b)];
}

template <class T>
struct Plain {
    std::size_t p, q;
    long alpha, beta;
    Grid map;
    bool stage_first;
    T h;  // sin(pi/3) of the 3-point stage
};

// 5-point stage: W^0 .. W^2, Z^1, Z^2 (index 0 of z unused).
template <class T>
void stage5(const T* c, T* w, T* z) {
    const T c1 = testing::rounded_trig_pi<T>(true, 1, 5), c2 = testing::rounded_trig_pi<T>(true, 2, 5);
    const T s1 = testing::rounded_trig_pi<T>(false, 1, 5), s2 = testing::rounded_trig_pi<T>(false, 2, 5);
    // Pairs c[r] with c[5 - r]: the sums u feed only the W outputs, and the differences v feed
    // only the Z outputs.
    const T u1 = c[1] + c[4], u2 = c[2] + c[3], v1 = c[1] - c[4], v2 = c[2] - c[3];
    w[0] = c[0] + (u1 + u2);
    // Reading the constants as cos(pi/5) and cos(2pi/5), this is c0 + cos(2pi/5) u1 + cos(4pi/5)
    // u2. The minus sign stands for cos(4pi/5) = -cos(pi/5).
    w[1] = c[0] + (c2 * u1 - c1 * u2);
    w[2] = c[0] + (c2 * u2 - c1 * u1);
    // Likewise sin(4pi/5) equals s1, and sin(8pi/5) = -s2 gives the minus sign in z[2].
    z[1] = s2 * v1 + s1 * v2;
    z[2] = s1 * v1 - s2 * v2;
}

// cos(2 pi a r / 7) or sin as plus or minus a correctly rounded C_b or S_b.
template <class T>
T seven_point_weight(bool cosine, long a, long r) {
    // The angle 2 pi a r / 7 reduced modulo 2 pi. For a = 2, r = 3, m = 12.
    const long m = (2 * a * r) % 14;  // the angle pi m / 7
    // cos(pi m / 7) = cos(pi (14 - m) / 7), so b lies in 0 .. 7. For m = 12, b = 2.
    const long b = m <= 7 ? m : 14 - m;
    if (cosine) {
        // Past b = 3 the cosine changes sign: cos(pi b / 7) = -cos(pi (7 - b) / 7). The table
        // therefore needs only C_0 .. C_3.
        const long c = b <= 3 ? b : 7 - b;
        return (b <= 3 ? T(1) : T(-1)) * testing::rounded_trig_pi<T>(true, c, 7);
    }
    const long c = b <= 3 ? b : 7 - b;
    // The sine is negative exactly when m > 7. For a = 2, r = 3 this gives -S_2, matching sin(12
    // pi / 7).
    return (m <= 7 ? T(1) : T(-1)) * testing::rounded_trig_pi<T>(false, c, 7);
}

// 7-point stage, sums over r in increasing r, c0 added last.
template <class T>
void stage7(const T* c, T* w, T* z) {
    T u[4], v[4];
    for (long r = 1; r <= 3; ++r) {
        u[r] = c[r] + c[7 - r];
        v[r] = c[r] - c[7 - r];
    }
    // The bracketing fixes the order of the rounding steps. check_against_plain compares the
    // kernel bit for bit, so this order must not change.
    w[0] = c[0] + ((u[1] + u[2]) + u[3]);
    for (long a = 1; a <= 3; ++a) {
        // Each sum starts from the r = 1 product and adds the r = 2 and r = 3 products in turn.
        T w_sum = seven_point_weight<T>(true, a, 1) * u[1];
        T z_sum = seven_point_weight<T>(false, a, 1) * v[1];
        for (long r = 2; r <= 3; ++r) {
            w_sum = w_sum + seven_point_weight<T>(true, a, r) * u[r];
            z_sum = z_sum + seven_point_weight<T>(false, a, r) * v[r];
        }
        w[a] = c[0] + w_sum;
        z[a] = z_sum;
    }
}

template <class T>
void stage_of(std::size_t p, const T* c, T* w, T* z) {
    // Only p = 5 and p = 7 reach this point, since p = 3 has its own branch. Any other p would run
    // the 7-point stage.
    if (p == 5) {
        stage5(c, w, z);
    } else {
        stage7(c, w, z);
    }
}

template <class T>
std::vector<T> plain_prime_factor(const std::vector<T>& x, const Plain<T>& s) {
    // h is the number of stage indices with a Z part: 1, 2 or 3 for p = 3, 5, 7.
    const std::size_t h = (s.p - 1) / 2;
    const auto inner = cached_dct2<T>(s.q);
    // Both arrays are indexed by the stage index a. dz[0] is never written, because W^0 has no Z
    // part.
    std::vector<std::vector<T>> dw(h + 1, std::vector<T>(s.q)), dz(h + 1, std::vector<T>(s.q));
    if (s.p == 3) {
        // t = c1 + c2; S = c0 + t; P = t/2 - c0 (= -W^1); Q = h (c1 - c2); DW^1 = -DCT(P).
        std::vector<T> sums(s.q), halves(s.q), differences(s.q);
        for (std::size_t j = 0; j < s.q; ++j) {
            const T c0 = x[s.map[0][j]], c1 = x[s.map[1][j]], c2 = x[s.map[2][j]];
            const T t = c1 + c2;
            sums[j] = c0 + t;
            halves[j] = T(0.5) * t - c0;
            differences[j] = s.h * (c1 - c2);
        }
        dw[0] = transformed(*inner, sums);
        dw[1] = transformed(*inner, halves);
        // The kernel keeps P = t/2 - c0, so negating its transform gives DW^1.
        for (T& v : dw[1]) v = -v;
        dz[1] = transformed(*inner, differences);
    } else if (s.stage_first) {
        std::vector<std::vector<T>> w(h + 1, std::vector<T>(s.q)), z(h + 1, std::vector<T>(s.q));
        for (std::size_t j = 0; j < s.q; ++j) {
            // The fixed sizes cover the largest stage: p = 7 and h = 3.
            T c[7], wj[4], zj[4];
            for (std::size_t r = 0; r < s.p; ++r) c[r] = x[s.map[r][j]];
            stage_of(s.p, c, wj, zj);
            for (std::size_t a = 0; a <= h; ++a) w[a][j] = wj[a];
            for (std::size_t a = 1; a <= h; ++a) z[a][j] = zj[a];
        }
        for (std::size_t a = 0; a <= h; ++a) dw[a] = transformed(*inner, w[a]);
        for (std::size_t a = 1; a <= h; ++a) dz[a] = transformed(*inner, z[a]);
    } else {
        std::vector<std::vector<T>> d(s.p, std::vector<T>(s.q));
        for (std::size_t r = 0; r < s.p; ++r) {
            for (std::size_t j = 0; j < s.q; ++j) d[r][j] = x[s.map[r][j]];
            d[r] = transformed(*inner, d[r]);
        }
        for (std::size_t i = 0; i < s.q; ++i) {
            T c[7], wi[4], zi[4];
            for (std::size_t r = 0; r < s.p; ++r) c[r] = d[r][i];
            stage_of(s.p, c, wi, zi);
            for (std::size_t a = 0; a <= h; ++a) dw[a][i] = wi[a];
            for (std::size_t a = 1; a <= h; ++a) dz[a][i] = zi[a];
        }
    }
    const long p = long(s.p), q = long(s.q);
    std::vector<T> out(x.size());
    for (long k = 0; k < p * q; ++k) {
        // For 12 points, alpha = 1 and beta = 11. For k = 5 this gives a = 2 and b = 55 mod 16 =
        // 7.
        const long a = k * s.alpha % p;
        const long b = k * s.beta % (4 * q);
        if (a <= long(h)) {
            const T z = a == 0 ? T(0) : extended(dz[std::size_t(a)], q - b);
            out[std::size_t(k)] = extended(dw[std::size_t(a)], b) - z;
        } else {
            out[std::size_t(k)] = extended(dw[std::size_t(p - a)], b) + extended(dz[std::size_t(p - a)], q - b);
        }
    }
    return out;
}

template <class T>
void check_prime_factor_kernel(const Plain<T>& scheme) {
    const std::size_t n = scheme.p * scheme.q;
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    testing::check_frame(*kernel, n, 0);
    testing::check_against_definition(*kernel);
    testing::check_against_plain(*kernel, 70, [&](const std::vector<T>& x) { return plain_prime_factor(x, scheme); });
    // The tolerance follows the precision: 3e-16 for double and 2e-7 for single.
    testing::check_impulse_at_zero(*kernel, sizeof(T) == 8 ? 3e-16 : 2e-7);
    // Equal inputs: exact zeros above X_0 for 12, 24 and 48; rounding elsewhere.
    const T v = T(0.625);
    const auto flat = transformed(*kernel, std::vector<T>(n, v));
    EXPECT_NEAR(flat[0], double(n) * double(v), 1e-12);
    for (std::size_t k = 1; k < n; ++k) {
        // Rounding leaves X_8 and X_16 of the 20-point kernel only near zero, with a looser bound
        // than the other lengths get.
        if (n == 20 && (k == 8 || k == 16)) {
            EXPECT_NEAR(flat[k], 0.0, 1e-5) << k;
        } else if (scheme.p == 3 && scheme.q % 2 == 0) {
            EXPECT_EQ(flat[k], T(0)) << k;
        } else {
            EXPECT_NEAR(flat[k], 0.0, sizeof(T) == 8 ? 1e-14 : 1e-5) << k;
        }
    }
}

template <class T>
void check_prime_factor_family() {
    // One held constant is shared by all lengths. Only the p = 3 branch of plain_prime_factor
    // reads it.
    const T h = held_sin_pi_over_3<T>();
    // Fields in order: p, q, alpha, beta, grid, stage_first, h.
    check_prime_factor_kernel<T>({3, 4, 1, 11, kMap12, true, h});
    check_prime_factor_kernel<T>({3, 8, 2, 11, three_row_map(8), true, h});
    check_prime_factor_kernel<T>({3, 16, 1, 43, three_row_map(16), true, h});
    check_prime_factor_kernel<T>({5, 4, 1, 13, kMap20, false, h});
    check_prime_factor_kernel<T>({3, 5, 2, 7, kMap15, true, h});
    check_prime_factor_kernel<T>({3, 7, 1, 19, kMap21, true, h});
    check_prime_factor_kernel<T>({5, 7, 2, 17, kMap35, true, h});
    check_prime_factor_kernel<T>({5, 6, 4, 5, kMap30, true, h});
    check_prime_factor_kernel<T>({7, 6, 5, 7, kMap42, false, h});
}

// Mirrored inputs share a row (columns j and 5 - j), so symmetric and
// antisymmetric blocks give exact zeros in the odd and the even outputs.
template <class T>
void check_symmetry(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    auto symmetric = random_values<T>(n, 80);
    auto antisymmetric = symmetric;
    // n is even for both lengths, so every input has a distinct mirror n - 1 - i.
    for (std::size_t i = 0; i < n / 2; ++i) {
        symmetric[n - 1 - i] = symmetric[i];
        antisymmetric[n - 1 - i] = -antisymmetric[i];
    }
    const auto even_only = transformed(*kernel, symmetric);
    const auto odd_only = transformed(*kernel, antisymmetric);
    // Odd outputs of a symmetric block and even outputs of an antisymmetric one must be exact
    // zeros, not merely small.
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(k % 2 == 0 ? odd_only[k] : even_only[k], T(0)) << k;
}

TEST(Dct2KernelPrimeFactor, ThirtyAndFortyTwo) {
    for (std::size_t n : {30, 42}) {
        check_symmetry<double>(n);
        check_symmetry<float>(n);
    }
    // Despite their names, x12 is a 30-point impulse at index 12 and x24 a 42-point impulse at
    // index 24.
    std::vector<double> x12(30, 0.0), x24(42, 0.0);
    x12[12] = 1.0;
    x24[24] = 1.0;
    const auto y30 = transformed(*cached_dct2<double>(30), x12);
    EXPECT_EQ(y30[10], 0.8660254037844387);
    EXPECT_EQ(y30[20], 0.5);
    const auto y42 = transformed(*cached_dct2<double>(42), x24);
    EXPECT_EQ(y42[14], 0.8660254037844387);
    EXPECT_EQ(y42[28], 0.5);
}

TEST(Dct2KernelPrimeFactor, DoublePrecision) { check_prime_factor_family<double>(); }
TEST(Dct2KernelPrimeFactor, SinglePrecision) { check_prime_factor_family<float>(); }

TEST(Dct2KernelPrimeFactor, States) {
    // dynamic_cast on a reference throws std::bad_cast if the cached kernel has another type. This
    // also checks which kernel class each length is built as.
    const auto& k48 = dynamic_cast<const Dct2Kernel48<double>&>(*cached_dct2<double>(48));
    std::array<double, 16> sixteen{};
    fill_dct2_kernel16_twiddles<double>(sixteen);
    // The first sixteen entries of the 48-point state equal the twiddles of the 16-point kernel,
    // in the same order.
    EXPECT_TRUE(std::equal(sixteen.begin(), sixteen.end(), k48.state().begin()));
    EXPECT_EQ(k48.state()[16], 0.8660254037844387);
    const auto& k12 = dynamic_cast<const Dct2Kernel12<double>&>(*cached_dct2<double>(12));
    EXPECT_EQ(k12.state()[0], 0.9238795325112867);
    EXPECT_EQ(k12.state()[1], 0.3826834323650898);
    EXPECT_EQ(k12.state()[2], 0.8660254037844387);
    const auto& k24 = dynamic_cast<const Dct2Kernel24<float>&>(*cached_dct2<float>(24));
    // The single-precision 24-point state holds seven entries. Its last equals the
    // single-precision 3-point constant that the ThreePoint test expects.
    EXPECT_EQ(k24.state().size(), 7u);
    EXPECT_EQ(k24.state()[6], 0.8660253882408142f);
    // The 20-, 15- and 35-point kernels keep 2, 1 and 0 state entries.
    EXPECT_EQ(dynamic_cast<const Dct2Kernel20<double>&>(*cached_dct2<double>(20)).state().size(), 2u);
    EXPECT_EQ(dynamic_cast<const Dct2Kernel15<double>&>(*cached_dct2<double>(15)).state().size(), 1u);
    EXPECT_EQ(dynamic_cast<const Dct2Kernel35<double>&>(*cached_dct2<double>(35)).state().size(), 0u);
}

}  // namespace
}  // namespace velta
