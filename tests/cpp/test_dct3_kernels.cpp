// The DCT-III kernels of every length besides the powers of two, and the
// DST-III kernels: the frame, values against the long double sums, bit for bit
// against their schemes written plainly (the 3-, 5- and 6-point networks in
// their listed order, the compositions run with the standalone kernels, the
// DST-III as the reversed DCT-III), their index maps and their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dct3_cache.hpp"
#include "kernels/dct3_kernels.hpp"
#include "reference.hpp"

namespace velta {
namespace {

using testing::concat;
using testing::expect_same_bits;
using testing::random_values;
using testing::transformed;

// Checks the DCT-III kernels of kDct3Lengths and the DST-III kernels of kDst3Lengths against the
// long double sums and every unit impulse. The small networks are matched bit for bit against
// their operations written out, the twice-odd and prime-factor kernels against compositions of the
// standalone kernels, and the DST-III kernels against the reversed DCT-III. The prime-factor index
// maps are rendered as text and compared with listed tables. Each table is compared with correctly
// rounded values or listed single bits. Last come overflow from doubled inputs and rows that pair
// inputs twice.
constexpr std::size_t kDct3Lengths[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 18, 20, 21, 24, 26, 28, 30, 32, 35, 36, 64};
constexpr std::size_t kDst3Lengths[] = {2, 3, 4, 5, 8, 16};

template <class T>
ExecutorHandle<T> dct3_kernel(std::size_t n) {
    return testing::found_kernel(cached_dct3_kernel<T>(n), n);
}

template <class T>
ExecutorHandle<T> dst3_kernel(std::size_t n) {
    return testing::found_kernel(cached_dst3_kernel<T>(n), n);
}

template <class T>
std::vector<T> run(const ExecutorHandle<T>& kernel, std::vector<T> x) {
    return transformed(*kernel, std::move(x));
}

// The frame, four random blocks against the long double sums, and every unit
// impulse: at the halved end (x0 of the DCT-III, x[N-1] of the DST-III) it
// gives +-1/2 exactly, elsewhere the kernel's cosines or sines.
template <class T>
void check_kernel(TransformType kind, const ExecutorHandle<T>& kernel) {
    const std::size_t n = kernel->length();
    SCOPED_TRACE(::testing::Message() << (kind == TransformType::Dct3 ? "DCT-III " : "DST-III ") << n << ", "
                                      << sizeof(T) * 8 << "-bit");
    testing::check_frame(*kernel, n, 0);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto x = random_values<T>(n, seed);
        const auto expected = reference::unscaled<T>(kind, x);
        EXPECT_LT(reference::relative_rms_error<T>(run(kernel, x), expected), sizeof(T) == 8 ? 2e-15 : 1e-6);
    }
    // The halved end is x0 for the DCT-III and x[N - 1] for the DST-III. An impulse there must
    // give exactly half the reference kernel value, rounded once to T, with no tolerance.
    const std::size_t halved = kind == TransformType::Dct3 ? 0 : n - 1;
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<T> impulse(n, T(0));
        impulse[j] = T(1);
        const auto y = run(kernel, impulse);
        for (std::size_t k = 0; k < n; ++k) {
            const double exact = static_cast<double>(reference::kernel(kind, j, k, n));
            if (j == halved) {
                EXPECT_EQ(y[k], T(0.5) * static_cast<T>(exact)) << "impulse " << j << ", X" << k;
            } else {
                EXPECT_NEAR(y[k], exact, sizeof(T) == 8 ? 1e-15 : 3e-7) << "impulse " << j << ", X" << k;
            }
        }
    }
}

TEST(Dct3Kernels, EveryKernel) {
    for (std::size_t n : kDct3Lengths) {
        check_kernel<double>(TransformType::Dct3, dct3_kernel<double>(n));
        check_kernel<float>(TransformType::Dct3, dct3_kernel<float>(n));
    }
    for (std::size_t n : kDst3Lengths) {
        check_kernel<double>(TransformType::Dst3, dst3_kernel<double>(n));
        check_kernel<float>(TransformType::Dst3, dst3_kernel<float>(n));
    }
}

// DST-III 2, 3, 4, 8, 16: the DCT-III kernel of the same length on the
// reversed block, its odd outputs negated afterwards, bit for bit.
template <class T>
void check_reversed() {
    // Length 5 is left out: its DST-III is checked against plain_dst_five instead.
    for (std::size_t n : {2, 3, 4, 8, 16}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const auto x = random_values<T>(n, seed);
            auto reversed = x;
            std::reverse(reversed.begin(), reversed.end());
            auto expected = run(dct3_kernel<T>(n), reversed);
            // Running the DCT-III on the reversed block and then negating its odd outputs must
            // reproduce the DST-III bit for bit.
            for (std::size_t k = 1; k < n; k += 2) expected[k] = -expected[k];
            expect_same_bits(run(dst3_kernel<T>(n), x), expected);
        }
    }
}

TEST(Dst3Kernels, ReversedDct3BitForBit) {
    check_reversed<double>();
    check_reversed<float>();
}

template <class Kernel>
std::vector<typename Kernel::value_type> table_of(const ExecutorHandle<typename Kernel::value_type>& handle) {
    // dynamic_cast to a reference throws std::bad_cast if the handle holds another kernel type.
    const auto& table = dynamic_cast<const Kernel&>(*handle).table();
    return {table.begin(), table.end()};
}

template <class T>
std::vector<T> dct3_table(std::size_t n);

template <class T, std::size_t... N>
std::vector<T> dct3_table_of(std::size_t n, std::index_sequence<N...>) {
    std::vector<T> table;
    ((n == N ? (table = table_of<Dct3Kernel<T, N>>(dct3_kernel<T>(n)), 0) : 0), ...);
    return table;
}

template <class T>
std::vector<T> dct3_table(std::size_t n) {
    return dct3_table_of<T>(n, std::index_sequence<2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 21,
                                                    24, 26, 28, 30, 32, 35, 36>{});
}

// The 3-, 5- and 6-point networks and the 5-point DST-III in the order they
// are written, with the kernels' own tables.
template <class T>
std::vector<T> plain_three(const std::vector<T>& u, T w0) {
    // w0 is the 3-point table's only entry, cos(pi / 6) by check_tables. X0 = x0/2 + w0 x1 + x2/2,
    // X1 = x0/2 - x2 and X2 = x0/2 - w0 x1 + x2/2, each with the halving done before the sums.
    const T p = w0 * u[1];
    const T h = u[0] * T(0.5);
    const T f = h + u[2] * T(0.5);
    return {p + f, h - u[2], f - p};
}

template <class T>
std::vector<T> plain_five(const std::vector<T>& u, const std::vector<T>& w) {
    // w is the 5-point table: cos and negated sin of pi / 10, then of pi / 5. Each grouping is
    // kept because the comparison is bit for bit. For X2, cos(j pi / 2) is 0, -1, 0, 1 for j =
    // 1..4, hence (h - u2) + u4. The input {4, 1, 2, 3, 6} gives 2 - 2 + 6 = 6.
    const T h = u[0] * T(0.5);
    const T a = (h - w[1] * u[4]) + w[2] * u[2];
    const T b = (h - w[2] * u[4]) + w[1] * u[2];
    const T c = w[0] * u[3] + w[3] * u[1];
    return {(w[0] * u[1] + a) - w[3] * u[3], b - c, (h - u[2]) + u[4], c + b, (w[3] * u[3] + a) - w[0] * u[1]};
}

template <class T>
std::vector<T> plain_six(const std::vector<T>& x, T w0) {
    // Two 3-point networks run on the butterfly halves u and v, interleaved in the listed order.
    // x2, x4 and the sums a and b are doubled and later halved, so x2 = 1e308 turns e2 infinite as
    // DoubledInputsOverflow expects. x3 = 1e308 is only scaled by sqrt(1/2), and its double, about
    // 1.41e308, stays finite.
    const T r = testing::sqrt_half_literal<T>();
    std::vector<T> y(6);
    const T t = x[3] * r;
    const T h = x[0] * T(0.5);
    const T e2 = x[2] + x[2];
    const T a = h + t;
    const T b = h - t;
    const T d = x[1] - x[5];
    const T s = x[1] + x[5];
    const T e4 = x[4] + x[4];
    const T u0 = a + a;
    const T v0 = b + b;
    const T sr = s * r;
    const T e2h = e2 * T(0.5);
    const T dr = d * r;
    const T e4h = e4 * T(0.5);
    const T ha = u0 * T(0.5);
    const T hb = v0 * T(0.5);
    const T u1 = e2h + sr;
    const T u2 = dr + e4h;
    const T v2 = e4h - dr;
    const T v1 = e2h - sr;
    const T pa = w0 * u1;
    const T fa = ha + u2 * T(0.5);
    const T fb = hb + v2 * T(0.5);
    const T pb = w0 * v1;
    // Outputs 0, 3 and 4 come from the u half and 5, 1 and 2 from the v half, the same placement
    // plain_twice_odd uses for N = 6.
    y[4] = ha - u2;
    y[5] = pb + fb;
    y[1] = hb - v2;
    y[0] = pa + fa;
    y[3] = fa - pa;
    y[2] = fb - pb;
    return y;
}

template <class T>
std::vector<T> plain_dst_five(const std::vector<T>& x, const std::vector<T>& w) {
    // w is the 5-point DST-III table: cos and sin of pi / 10 and pi / 5, with positive sines. e is
    // half of x[4], the halved end. Output 2 is (x0 - x2) + e, so an impulse at x1 gives exactly 0
    // there.
    const T c1 = w[0], s1 = w[1], c2 = w[2], s2 = w[3];
    const T e = x[4] * T(0.5);
    return {s1 * x[0] + (s2 * x[1] + (c2 * x[2] + (c1 * x[3] + e))),
            c2 * x[0] + (c1 * x[1] + (s1 * x[2] + (x[3] * (-s2) - e))), (x[0] - x[2]) + e,
            c2 * x[0] + ((s1 * x[2] + (s2 * x[3] - e)) - c1 * x[1]),
            s1 * x[0] + ((c2 * x[2] + (e - c1 * x[3])) - s2 * x[1])};
}

template <class T>
void check_written_networks() {
    const T w3 = dct3_table<T>(3)[0];
    const auto w5 = dct3_table<T>(5);
    const auto w5s = table_of<Dst3Kernel<T, 5>>(dst3_kernel<T>(5));
    testing::check_against_plain(*dct3_kernel<T>(3), 60, [w3](const std::vector<T>& x) { return plain_three(x, w3); });
    testing::check_against_plain(*dct3_kernel<T>(5), 60, [&w5](const std::vector<T>& x) { return plain_five(x, w5); });
    testing::check_against_plain(*dct3_kernel<T>(6), 60, [w3](const std::vector<T>& x) { return plain_six(x, w3); });
    testing::check_against_plain(*dst3_kernel<T>(5), 60,
                                 [&w5s](const std::vector<T>& x) { return plain_dst_five(x, w5s); });
}

TEST(Dct3Kernels, NetworksInTheirWrittenOrder) {
    check_written_networks<double>();
    check_written_networks<float>();
}

// The kernels of twice an odd length M as the butterfly into U and V, the
// standalone M-point kernel on each, and the placement: A[j] to a(j) and B[j]
// to N-1-a(j), a(j) = j for j mod 4 = 0 or 3, else N-1-j.
template <class T>
std::vector<T> plain_twice_odd(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const std::size_t m = n / 2;
    const T r = testing::sqrt_half_literal<T>();
    std::vector<T> u(m), v(m);
    // u[0] and v[0] are doubled through (h +- t) + (h +- t). The M-point kernel halves its first
    // input, so the butterfly value h +- t comes back whole.
    const T t = x[m] * r;
    const T h = x[0] * T(0.5);
    u[0] = (h + t) + (h + t);
    v[0] = (h - t) + (h - t);
    // For odd M, j runs up to (M - 1)/2 and M - j covers the upper half, so each index 1 .. M - 1
    // of u and v is written once. d and e double and then halve the even samples; this changes
    // nothing for finite sums but makes 1e308 infinite. For N = 6, j = 1 gives u[1] = x2 + (x1 +
    // x5) r and u[2] = (x1 - x5) r + x4.
    for (std::size_t j = 1; 2 * j < m; ++j) {
        const std::size_t i = m - 2 * j, i2 = m + 2 * j;
        const T p = (x[i] + x[i2]) * r;
        const T q = (x[i] - x[i2]) * r;
        const T d = (x[2 * j] + x[2 * j]) * T(0.5);
        const T e = (x[2 * (m - j)] + x[2 * (m - j)]) * T(0.5);
        u[j] = d + p;
        v[j] = d - p;
        u[m - j] = q + e;
        v[m - j] = e - q;
    }
    const auto a = run(dct3_kernel<T>(m), u);
    const auto b = run(dct3_kernel<T>(m), v);
    std::vector<T> y(n);
    for (std::size_t j = 0; j < m; ++j) {
        // For N = 6 the A outputs go to 0, 4, 3 and the B outputs to 5, 1, 2.
        const std::size_t place = j % 4 == 0 || j % 4 == 3 ? j : n - 1 - j;
        y[place] = a[j];
        y[n - 1 - place] = b[j];
    }
    return y;
}

std::size_t fold(std::size_t k, std::size_t m) {
    // Reflects k into 0 .. m - 1 with period 2m: fold(7, 3) = 1 since 7 mod 6 = 1, and fold(4, 3)
    // = 6 - 1 - 4 = 1.
    const std::size_t t = k % (2 * m);
    return t < m ? t : 2 * m - 1 - t;
}

// The prime-factor composition with the standalone kernels: rows of N1 from
// the input map, the N1-point kernel on each, columns of N2 with their heads
// doubled, the N2-point kernel on each, and the output map.
template <class T>
std::vector<T> plain_composition(const std::vector<T>& x, std::size_t n1, std::size_t n2) {
    const std::size_t n = n1 * n2;
    std::vector<T> rows(n);
    // Row r holds N1 entries. Row 0 takes x[N2 j]; later rows start with 2 x[N1 r], then add the x
    // at |N2 j - N1 r| and N2 j + N1 r, or subtract the reflected x[2N - b] once b reaches N. For
    // N = 15, row 2, j = 2: a = 4 and b = 16, giving x4 - x14.
    for (std::size_t r = 0; r < n2; ++r) {
        for (std::size_t j = 0; j < n1; ++j) {
            T& entry = rows[r * n1 + j];
            if (r == 0) {
                entry = x[n2 * j];
            } else if (j == 0) {
                entry = x[n1 * r] + x[n1 * r];
            } else {
                const std::size_t a = n2 * j > n1 * r ? n2 * j - n1 * r : n1 * r - n2 * j;
                const std::size_t b = n2 * j + n1 * r;
                entry = b < n ? x[a] + x[b] : x[a] - x[2 * n - b];
            }
        }
    }
    // One call transforms all N2 rows, each a block of N1 consecutive entries.
    rows = run(dct3_kernel<T>(n1), rows);
    std::vector<T> columns(n);
    for (std::size_t c = 0; c < n1; ++c) {
        // Each column head is doubled because the N2-point kernel halves its first input; the rest
        // of the column is read down the rows at stride N1.
        columns[c * n2] = rows[c] + rows[c];
        for (std::size_t r = 1; r < n2; ++r) columns[c * n2 + r] = rows[r * n1 + c];
    }
    columns = run(dct3_kernel<T>(n2), columns);
    std::vector<T> y(n);
    // Output k sits in column fold(k, N1) at position fold(k, N2). For N = 15, X11 lands in column
    // 0 at position 1, matching the listed map.
    for (std::size_t k = 0; k < n; ++k) y[k] = columns[fold(k, n1) * n2 + fold(k, n2)];
    return y;
}

template <class T>
void check_compositions() {
    for (std::size_t n : {6, 10, 14, 18, 26}) {
        SCOPED_TRACE(n);
        testing::check_against_plain(*dct3_kernel<T>(n), 70, plain_twice_odd<T>);
    }
    struct Factors {
        std::size_t n1, n2;
    };
    for (Factors f : {Factors{4, 3}, Factors{3, 5}, Factors{4, 5}, Factors{3, 7}, Factors{3, 8}, Factors{4, 7},
                      Factors{5, 6}, Factors{5, 7}, Factors{4, 9}}) {
        SCOPED_TRACE(f.n1 * f.n2);
        testing::check_against_plain(*dct3_kernel<T>(f.n1 * f.n2), 80,
                                     [f](const std::vector<T>& x) { return plain_composition(x, f.n1, f.n2); });
    }
}

TEST(Dct3Kernels, CompositionsOfTheStandaloneKernels) {
    check_compositions<double>();
    check_compositions<float>();
}

// The rows and columns of the prime-factor kernels, as listed: each row its
// entries j = 0 .. N1-1, each column the outputs its entries become.
struct ListedMaps {
    std::size_t n;
    std::vector<std::string> rows;
    std::vector<std::string> columns;
};

template <class Network>
ListedMaps render_maps(std::size_t n1, std::size_t n2) {
    using Op = dct3_composition::InputEntry::Op;
    ListedMaps maps{n1 * n2, {}, {}};
    for (std::size_t r = 0; r < n2; ++r) {
        std::string row;
        for (std::size_t j = 0; j < n1; ++j) {
            // rows_of_inputs is stored row after row, N1 entries each. Each entry names input a,
            // and input b is used only for a sum or a difference.
            const auto& e = Network::rows_of_inputs[r * n1 + j];
            std::ostringstream entry;
            if (j > 0) entry << ", ";
            if (e.op == Op::Doubled) entry << "2*";
            entry << "x" << e.a;
            if (e.op == Op::Sum) entry << " + x" << e.b;
            if (e.op == Op::Difference) entry << " - x" << e.b;
            row += entry.str();
        }
        maps.rows.push_back(row);
    }
    for (std::size_t c = 0; c < n1; ++c) {
        std::string column;
        for (std::size_t p = 0; p < n2; ++p) {
            // outputs_of_columns gives, for each output k, its slot in the columns. The search for
            // slot c N2 + p finds the output that slot becomes.
            const std::size_t k = std::find(Network::outputs_of_columns.begin(), Network::outputs_of_columns.end(),
                                            c * n2 + p) -
                                  Network::outputs_of_columns.begin();
            column += p ? ", X" : "X";
            column += std::to_string(k);
        }
        maps.columns.push_back(column);
    }
    return maps;
}

TEST(Dct3Kernels, IndexMapsAreTheListedTables) {
    const std::vector<ListedMaps> listed{
        {15,
         {
             "x0, x5, x10",
             "2*x3, x2 + x8, x7 + x13",
             "2*x6, x1 + x11, x4 - x14",
             "2*x9, x4 + x14, x1 - x11",
             "2*x12, x7 - x13, x2 - x8",
         },
         {
             "X0, X11, X12, X6, X5",
             "X10, X1, X7, X13, X4",
             "X9, X8, X2, X3, X14",
         }},
        {21,
         {
             "x0, x7, x14",
             "2*x3, x4 + x10, x11 + x17",
             "2*x6, x1 + x13, x8 + x20",
             "2*x9, x2 + x16, x5 - x19",
             "2*x12, x5 + x19, x2 - x16",
             "2*x15, x8 - x20, x1 - x13",
             "2*x18, x11 - x17, x4 - x10",
         },
         {
             "X0, X12, X11, X17, X18, X5, X6",
             "X13, X1, X16, X10, X4, X19, X7",
             "X14, X15, X2, X3, X9, X8, X20",
         }},
        {30,
         {
             "x0, x6, x12, x18, x24",
             "2*x5, x1 + x11, x7 + x17, x13 + x23, x19 + x29",
             "2*x10, x4 + x16, x2 + x22, x8 + x28, x14 - x26",
             "2*x15, x9 + x21, x3 + x27, x3 - x27, x9 - x21",
             "2*x20, x14 + x26, x8 - x28, x2 - x22, x4 - x16",
             "2*x25, x19 - x29, x13 - x23, x7 - x17, x1 - x11",
         },
         {
             "X0, X10, X9, X20, X19, X29",
             "X11, X1, X21, X8, X28, X18",
             "X12, X22, X2, X27, X7, X17",
             "X23, X13, X26, X3, X16, X6",
             "X24, X25, X14, X15, X4, X5",
         }},
        {35,
         {
             "x0, x7, x14, x21, x28",
             "2*x5, x2 + x12, x9 + x19, x16 + x26, x23 + x33",
             "2*x10, x3 + x17, x4 + x24, x11 + x31, x18 - x32",
             "2*x15, x8 + x22, x1 + x29, x6 - x34, x13 - x27",
             "2*x20, x13 + x27, x6 + x34, x1 - x29, x8 - x22",
             "2*x25, x18 + x32, x11 - x31, x4 - x24, x3 - x17",
             "2*x30, x23 - x33, x16 - x26, x9 - x19, x2 - x12",
         },
         {
             "X0, X29, X30, X10, X9, X19, X20",
             "X28, X1, X11, X31, X18, X8, X21",
             "X27, X12, X2, X17, X32, X22, X7",
             "X13, X26, X16, X3, X23, X33, X6",
             "X14, X15, X25, X24, X4, X5, X34",
         }},
        {12,
         {
             "x0, x3, x6, x9",
             "2*x4, x1 + x7, x2 + x10, x5 - x11",
             "2*x8, x5 + x11, x2 - x10, x1 - x7",
         },
         {
             "X0, X7, X8",
             "X6, X1, X9",
             "X5, X10, X2",
             "X11, X4, X3",
         }},
        {20,
         {
             "x0, x5, x10, x15",
             "2*x4, x1 + x9, x6 + x14, x11 + x19",
             "2*x8, x3 + x13, x2 + x18, x7 - x17",
             "2*x12, x7 + x17, x2 - x18, x3 - x13",
             "2*x16, x11 - x19, x6 - x14, x1 - x9",
         },
         {
             "X0, X8, X7, X16, X15",
             "X9, X1, X17, X6, X14",
             "X10, X18, X2, X13, X5",
             "X19, X11, X12, X3, X4",
         }},
        {24,
         {
             "x0, x8, x16",
             "2*x3, x5 + x11, x13 + x19",
             "2*x6, x2 + x14, x10 + x22",
             "2*x9, x1 + x17, x7 - x23",
             "2*x12, x4 + x20, x4 - x20",
             "2*x15, x7 + x23, x1 - x17",
             "2*x18, x10 - x22, x2 - x14",
             "2*x21, x13 - x19, x5 - x11",
         },
         {
             "X0, X17, X18, X12, X11, X5, X6, X23",
             "X16, X1, X13, X19, X4, X10, X22, X7",
             "X15, X14, X2, X3, X20, X21, X9, X8",
         }},
        {28,
         {
             "x0, x7, x14, x21",
             "2*x4, x3 + x11, x10 + x18, x17 + x25",
             "2*x8, x1 + x15, x6 + x22, x13 - x27",
             "2*x12, x5 + x19, x2 + x26, x9 - x23",
             "2*x16, x9 + x23, x2 - x26, x5 - x19",
             "2*x20, x13 + x27, x6 - x22, x1 - x15",
             "2*x24, x17 - x25, x10 - x18, x3 - x11",
         },
         {
             "X0, X15, X16, X24, X23, X8, X7",
             "X14, X1, X25, X17, X9, X22, X6",
             "X13, X26, X2, X10, X18, X5, X21",
             "X27, X12, X11, X3, X4, X19, X20",
         }},
        {36,
         {
             "x0, x9, x18, x27",
             "2*x4, x5 + x13, x14 + x22, x23 + x31",
             "2*x8, x1 + x17, x10 + x26, x19 + x35",
             "2*x12, x3 + x21, x6 + x30, x15 - x33",
             "2*x16, x7 + x25, x2 + x34, x11 - x29",
             "2*x20, x11 + x29, x2 - x34, x7 - x25",
             "2*x24, x15 + x33, x6 - x30, x3 - x21",
             "2*x28, x19 - x35, x10 - x26, x1 - x17",
             "2*x32, x23 - x31, x14 - x22, x5 - x13",
         },
         {
             "X0, X16, X15, X32, X31, X23, X24, X7, X8",
             "X17, X1, X33, X14, X22, X30, X6, X25, X9",
             "X18, X34, X2, X21, X13, X5, X29, X10, X26",
             "X35, X19, X20, X3, X4, X12, X11, X28, X27",
         }},
    };
    // Each network is rendered with the (N1, N2) split that check_compositions uses for its
    // length.
    const std::vector<ListedMaps> generated{
        render_maps<Dct3Network<15>>(3, 5), render_maps<Dct3Network<21>>(3, 7), render_maps<Dct3Network<30>>(5, 6),
        render_maps<Dct3Network<35>>(5, 7), render_maps<Dct3Network<12>>(4, 3), render_maps<Dct3Network<20>>(4, 5),
        render_maps<Dct3Network<24>>(3, 8), render_maps<Dct3Network<28>>(4, 7), render_maps<Dct3Network<36>>(4, 9),
    };
    ASSERT_EQ(listed.size(), generated.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(listed[i].n);
        EXPECT_EQ(generated[i].n, listed[i].n);
        EXPECT_EQ(generated[i].rows, listed[i].rows);
        EXPECT_EQ(generated[i].columns, listed[i].columns);
    }
}

// Single precision: the tables of the odd networks hold these bit patterns
// (those of sin(pi/14), sin(pi/7), sin(pi/26), sin(pi/13), sin(2pi/13) and
// cos(3pi/13) one unit away from the nearest single to the double value);
// every table holding them holds them the same way.
TEST(Dct3Kernels, SinglePrecisionTablesHoldTheListedBits) {
    const std::vector<std::pair<std::size_t, std::vector<std::uint32_t>>> listed{
        {3, {0x3f5db3d7}},
        {5, {0x3f737871, 0xbe9e377a, 0x3f4f1bbd, 0xbf167918}},
        {7, {0x3f7994e0, 0x3e63dc88, 0x3f66a5e5, 0x3ede2603, 0x3f48261c, 0x3f1f9d07}},
        {9, {0x3f7c1c5c, 0x3e31d0d4, 0x3f708fb2, 0x3eaf1d44, 0x3f441b7d, 0x3f248dbb, 0x3f5db3d7}},
        {11, {0x3f7d64f0, 0x3e11bafb, 0x3f75a155, 0x3e903f40, 0x3f68dda4, 0x3ed4b147, 0x3f575c64, 0x3f0a6770,
              0x3f4178ce, 0x3f27a4f4}},
        {13, {0x3f7e222b, 0x3df6dbf0, 0x3f788fa5, 0x3e750f2b, 0x3f6f5d39, 0x3eb58ec6, 0x3f62ad3f, 0x3eedf033,
              0x3f52af12, 0x3f116cb1, 0x3f3f9e66, 0x3f29c268}},
    };
    auto bits = [](const std::vector<float>& table) {
        std::vector<std::uint32_t> all;
        for (float v : table) all.push_back(std::bit_cast<std::uint32_t>(v));
        return all;
    };
    for (const auto& [n, patterns] : listed) EXPECT_EQ(bits(dct3_table<float>(n)), patterns) << n;
}

// (c_j, s_j) of the N-point odd network for the listed j, from the fraction -j/(2N).
template <class T>
std::vector<T> pairs(std::size_t n, std::initializer_list<std::size_t> js, bool negated_sines = false) {
    std::vector<T> all;
    for (std::size_t j : js) {
        // The fraction -j / (2N) is formed in double and rounded to T before the trig call, so
        // single values come from single-rounded arguments. By default the sine of the negative
        // angle is negated, giving a positive sin(pi j / (2N)); negated_sines keeps it negative.
        const T t = static_cast<T>(-static_cast<double>(j) / static_cast<double>(2 * n));
        all.push_back(testing::mpfr_trig_pi<T>(true, t));
        const T s = testing::mpfr_trig_pi<T>(false, t);
        all.push_back(negated_sines ? s : -s);
    }
    return all;
}

// Each table value is cos or sin of pi t, computed at the fraction t rounded
// to the precision in use; every other kernel's table is the tables of its
// networks one after the other, in the listed order.
template <class T>
void check_tables() {
    const T root3_half = testing::mpfr_trig_pi<T>(true, static_cast<T>(-1.0 / 6.0));
    const auto r4 = dct3_table<T>(4);
    const auto r5 = pairs<T>(5, {1, 2}, true);
    const auto r7 = pairs<T>(7, {1, 2, 3});
    const auto r8 = dct3_table<T>(8);
    // After its three pairs, the 9-point table holds cos(pi / 6) computed from the fraction -3/18.
    const auto r9 = concat<T>({pairs<T>(9, {1, 2, 4}), {testing::mpfr_trig_pi<T>(true, static_cast<T>(-3.0 / 18.0))}});
    // Lengths twice an odd M (6, 10, 14, 18, 26) reuse M's table unchanged. A composition's table
    // is its factors' tables joined; 30 takes its 6-point factor's table, which is the 3-point
    // one.
    const std::vector<std::pair<std::size_t, std::vector<T>>> expected{
        {3, {root3_half}},
        {5, r5},
        {6, {root3_half}},
        {7, r7},
        {9, r9},
        {10, r5},
        {11, pairs<T>(11, {1, 2, 3, 4, 5})},
        {12, concat<T>({r4, {root3_half}})},
        {13, pairs<T>(13, {1, 2, 3, 4, 5, 6})},
        {14, r7},
        {15, concat<T>({r5, {root3_half}})},
        {18, r9},
        {20, concat<T>({r5, r4})},
        {21, concat<T>({r7, {root3_half}})},
        {24, concat<T>({r8, {root3_half}})},
        {26, pairs<T>(13, {1, 2, 3, 4, 5, 6})},
        {28, concat<T>({r4, r7})},
        {30, concat<T>({r5, {root3_half}})},
        {35, concat<T>({r5, r7})},
        {36, concat<T>({r4, r9})},
    };
    for (const auto& [n, table] : expected) {
        SCOPED_TRACE(n);
        if constexpr (sizeof(T) == 8) {
            expect_same_bits(dct3_table<T>(n), table);
        } else if (n != 7 && n != 13 && n != 14 && n != 26 && n != 21 && n != 28 && n != 35) {
            // The single tables of the 7- and 13-point values: the listed bits above.
            expect_same_bits(dct3_table<T>(n), table);
        }
    }
    // The DST-III tables of 3, 4, 8 and 16 equal the matching DCT-III tables. The 5-point DST-III
    // stores positive sines where the DCT-III stores negated ones.
    expect_same_bits(table_of<Dst3Kernel<T, 3>>(dst3_kernel<T>(3)), {root3_half});
    expect_same_bits(table_of<Dst3Kernel<T, 4>>(dst3_kernel<T>(4)), r4);
    expect_same_bits(table_of<Dst3Kernel<T, 5>>(dst3_kernel<T>(5)), pairs<T>(5, {1, 2}));
    expect_same_bits(table_of<Dst3Kernel<T, 8>>(dst3_kernel<T>(8)), r8);
    expect_same_bits(table_of<Dst3Kernel<T, 16>>(dst3_kernel<T>(16)), dct3_table<T>(16));
}

TEST(Dct3Kernels, TablesAreTheirNetworksTables) {
    check_tables<double>();
    check_tables<float>();
    // The 7- and 13-point values in every single-precision table that holds them.
    for (std::size_t n : {14, 21, 28, 35}) {
        const auto table = dct3_table<float>(n);
        const auto seven = dct3_table<float>(7);
        // std::search requires the 7-point float table to appear as one contiguous run inside each
        // longer table.
        EXPECT_NE(std::search(table.begin(), table.end(), seven.begin(), seven.end()), table.end()) << n;
    }
    EXPECT_EQ(dct3_table<float>(26), dct3_table<float>(13));
}

// Listed outputs of single kernels.
TEST(Dct3Kernels, ListedOutputs) {
    const double r = 0.7071067811865476;
    // An impulse at x5 of 10 gives X_k = cos(pi (2k + 1) / 4), so every output is plus or minus
    // sqrt(1/2), with signs +, -, -, + repeating.
    EXPECT_EQ(run(dct3_kernel<double>(10), {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
              (std::vector<double>{r, -r, -r, r, r, -r, -r, r, r, -r}));
    const float rf = std::bit_cast<float>(0x3f3504f3u);
    EXPECT_EQ(run(dct3_kernel<float>(10), {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
              (std::vector<float>{rf, -rf, -rf, rf, rf, -rf, -rf, rf, rf, -rf}));
    EXPECT_EQ(run(dct3_kernel<double>(5), {4, 1, 2, 3, 6})[2], 6.0);
    const double c1 = dct3_table<double>(3)[0];
    // With x0 and x2 zero, plain_three gives w0, 0, -w0.
    EXPECT_EQ(run(dct3_kernel<double>(3), {0, 1, 0}), (std::vector<double>{c1, 0, -c1}));
    // Single-precision 7 and 13: impulses at x6, x1 and x12.
    const auto f = [](std::uint32_t b) { return std::bit_cast<float>(b); };
    const auto w7 = dct3_table<float>(7);
    // For an impulse at x6 of 7, X3 = cos(3 pi) = -1 exactly. For an impulse at x1, X3 = cos(pi /
    // 2), an exact 0. For an impulse at x12 of 13, X6 = cos(6 pi) = 1.
    EXPECT_EQ(run(dct3_kernel<float>(7), {0, 0, 0, 0, 0, 0, 1}),
              (std::vector<float>{w7[1], -w7[5], w7[2], -1, w7[2], -w7[5], w7[1]}));
    EXPECT_EQ(w7[1], f(0x3e63dc88));
    EXPECT_EQ(run(dct3_kernel<float>(7), {0, 1, 0, 0, 0, 0, 0}),
              (std::vector<float>{w7[0], w7[4], w7[3], 0, -w7[3], -w7[4], -w7[0]}));
    EXPECT_EQ(w7[3], f(0x3ede2603));
    std::vector<float> x13(13, 0.0f);
    x13[12] = 1;
    const auto y13 = run(dct3_kernel<float>(13), x13);
    EXPECT_EQ(y13[0], f(0x3df6dbf0));
    EXPECT_EQ(y13[12], f(0x3df6dbf0));
    EXPECT_EQ(y13[3], f(0xbf3f9e66));
    EXPECT_EQ(y13[9], f(0xbf3f9e66));
    EXPECT_EQ(y13[6], 1.0f);
    // DST-III kernels.
    EXPECT_EQ(run(dst3_kernel<double>(2), {1, 0}), (std::vector<double>{r, r}));
    EXPECT_EQ(run(dst3_kernel<double>(2), {0, 1}), (std::vector<double>{0.5, -0.5}));
    const double s = table_of<Dst3Kernel<double, 3>>(dst3_kernel<double>(3))[0];
    EXPECT_EQ(run(dst3_kernel<double>(3), {0, 1, 0}), (std::vector<double>{s, 0, -s}));
    EXPECT_EQ(run(dst3_kernel<double>(3), {0, 0, 1}), (std::vector<double>{0.5, -0.5, 0.5}));
    EXPECT_EQ(run(dst3_kernel<double>(5), {0, 1, 0, 0, 0})[2], 0.0);
}

// A doubled input whose double overflows gives infinities where the exact sums are finite.
TEST(Dct3Kernels, DoubledInputsOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    auto at = [](std::size_t n, std::size_t position, double value) {
        std::vector<double> x(n, 0.0);
        x[position] = value;
        return x;
    };
    // In the 6-point kernel, x2 = 1e308 overflows in e2 = x2 + x2. The infinite u1 and v1 reach
    // outputs 0, 2, 3 and 5 through w0. Outputs 1 and 4 see only the zero h and the zero u2 and
    // v2.
    const auto six_x2 = run(dct3_kernel<double>(6), at(6, 2, 1e308));
    EXPECT_EQ(six_x2[0], inf);
    EXPECT_EQ(six_x2[2], -inf);
    EXPECT_EQ(six_x2[3], -inf);
    EXPECT_EQ(six_x2[5], inf);
    EXPECT_EQ(six_x2[1], 0.0);
    EXPECT_EQ(six_x2[4], 0.0);
    // x4 doubles into e4, which enters both u2 and v2, and those reach all six outputs.
    for (double y : run(dct3_kernel<double>(6), at(6, 4, 1e308))) EXPECT_TRUE(std::isinf(y));
    const auto six_x3 = run(dct3_kernel<double>(6), at(6, 3, 1e308));
    const std::vector<double> signs{1, -1, -1, 1, 1, -1};
    // Each output is 1e308 * sqrt(1/2), with the signs of the x3 impulse response.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(six_x3[k], signs[k] * 7.071067811865476e307) << k;
    // In the 12-point kernel x4 is a row head and is doubled there. x3 lies in row 0, whose
    // transformed entries are doubled as column heads. Each overflows at the outputs its row or
    // columns reach.
    const auto twelve_x4 = run(dct3_kernel<double>(12), at(12, 4, 1e308));
    const auto twelve_x3 = run(dct3_kernel<double>(12), at(12, 3, 1e308));
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(std::isinf(twelve_x4[k]), k % 3 != 1) << k;
        EXPECT_EQ(std::isinf(twelve_x3[k]), k % 4 == 0 || k % 4 == 3) << k;
    }
    // DST-III 8 and 16 double x0 (their reversed x[N-1]); 4 doubles nothing.
    EXPECT_TRUE(std::isinf(run(dst3_kernel<double>(8), at(8, 0, 1e308))[0]));
    EXPECT_TRUE(std::isinf(run(dst3_kernel<double>(16), at(16, 0, 1e308))[0]));
    for (double y : run(dst3_kernel<double>(4), at(4, 0, 1e308))) EXPECT_TRUE(std::isfinite(y));
}

// Inputs that a row pairs twice give the definition's outputs.
TEST(Dct3Kernels, RowsPairingTheSameInputsTwice) {
    // Row 3 of the 30-point map holds x9 +- x21 and x3 +- x27, and row 4 of the 24-point map holds
    // x4 +- x20. Ones at both places exercise a sum and a difference of the same inputs in one
    // row.
    for (auto [n, a, b] : {std::tuple{30, 9, 21}, std::tuple{30, 3, 27}, std::tuple{24, 4, 20}}) {
        std::vector<double> x(n, 0.0);
        x[a] = 1;
        x[b] = 1;
        EXPECT_LT(reference::relative_rms_error<double>(run(dct3_kernel<double>(n), x),
                                                        reference::unscaled<double>(TransformType::Dct3, x)),
                  2e-15)
            << n;
    }
}

}  // namespace
}  // namespace velta
