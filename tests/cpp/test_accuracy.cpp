// The accuracy every planned transform keeps, every kind, every length up to
// 2^20 and both precisions: relative RMS error at most 8 eps log2 N against
// long double sums, for random inputs and for unit impulses. The long lengths
// are checked on a sample of their outputs for the random inputs
// (sampled_sums.hpp), on every output for the impulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kind_lengths.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "sampled_sums.hpp"
#include "slow_tests.hpp"
#include "test_type2_support.hpp"
#include "two_dims.hpp"

namespace velta {
namespace {

using reference::Real;
using testing::KindLengths;

// One line per kind.
const std::vector<KindLengths>& swept_kinds() {
    static const std::vector<KindLengths> kinds = {
        // identity 1; kernels 17, 512; split radix 1024, 2^20; radix 6 over 9 (54) and at the
        // longest kept chain (6*32), FFT for a longer chain (6*33, 6*1019, 6*1031, 60000, 6*65537);
        // radix 9 (405, 3^12), 3 (33, 3*7^6), 5 (1000, 5^8), 7 (56, 7^7), 11 (319, 11^5), 13 (52,
        // 13^5); radix 5 over mixed radix 2 (5*34); odd to the FFT (41, 17*19*23*29); many twos to
        // the FFT (1184, 2^5*32749); mixed radix 2 (34, the longest kept chain 2*31), FFT for a
        // longer chain (2*34, 992, 16*67, 16*127, 2*1021, 2*1031, 2*65537, 16*4099, 16*65537); odd
        // to the FFT whose split runs the DFT of its factor over the columns (101*103).
        {TransformType::Dct2, "DCT-II", {1,      17,     512,    1024,   1048576, 54,      192,    198,
                                         6114,   6186,   60000,  393222, 405,     531441,  33,     352947,
                                         1000,   390625, 56,     823543, 319,     161051,  52,     371293,
                                         170,    41,     215441, 1184,   1047968, 34,      62,     68,
                                         992,    1072,   2032,   2042,   2062,    131074,  65584,  1048592,
                                         10403}},
        // FFT (1, 1000, 2*65537, 2^20-1); kernels 7, 16; radix 3 (18); split radix
        // over DCT-II halves and quarters (1024, 2^20).
        {TransformType::Dst2, "DST-II", {1, 7, 16, 18, 1000, 1024, 131074, 1048575, 1048576}},
        // length one 1; kernels 2, 16, 64; split radix (128, 1024, 2^20); radix 9 (27, 3^12),
        // 7 (56, 7^7), 5 (1000, 5^8), 3 (33, 3*7^6), radix 5 over 3 over 17 (255); FFT (17, 2*65537,
        // 17*19*23*29).
        {TransformType::Dct3, "DCT-III", {1,      2,      16,  64,     128,    1024,   1048576, 27,    531441, 56,
                                          823543, 1000,   390625, 33,  352947, 255,    17,      131074, 215441}},
        // kernels 2, 5, 16; split radix over DCT-III halves and quarters (32, 1024, 2^20); FFT (1, 7,
        // 1000, 2*65537, 2^20-1).
        {TransformType::Dst3, "DST-III", {2, 5, 16, 32, 1024, 1048576, 1, 7, 1000, 131074, 1048575}},
        // kernels or, before them, composites (2, 16, 27, 32); radix 9 (36, 3^12), 7 (21, 7^7), 5 (15,
        // 5^8), 11 (33, 11^5), 13 (39, 13^5), 17 (34, 17^4), 19 (38, 19^4), 3 (48, 3*2^18), nested (945);
        // odd to the real FFT (31, 23*29*31*37, 2^20-3); radix 2 (64, 1024, 2^20); the complex FFT of
        // even lengths (92, 1024*1021); mixed radix 2 (46, 2*1021, 2*524287); the real FFT's split by
        // the DFT of its factor (101*103).
        {TransformType::Dct4, "DCT-IV", {2,      16,     27,     32,      36,     531441, 21,    823543,
                                         15,     390625, 33,     161051,  39,     371293, 34,    83521,
                                         38,     130321, 48,     786432,  945,    31,     765049, 1048573,
                                         64,     1024,   1048576, 92,     1045504, 46,    2042,  1048574,
                                         10403}},
        // around the DCT-IV of the same length: kernel or composite (2), FFT (31, 2^20-3, 101*103), radix
        // 5 over 17 (255), radix 2 (64, 2^20).
        {TransformType::Dst4, "DST-IV", {2, 31, 255, 64, 1048576, 1048573, 10403}},
        // kernels 2, 9, 17; FFT for even lengths (10, 1000, 2^20); split radix for the other odd
        // ones (11, 33 over the kernel 17, 255, 4097 and 2^20+1 down a chain of split radixes, 2^20-1).
        {TransformType::Dct1, "DCT-I", {2, 9, 17, 10, 1000, 1048576, 11, 33, 255, 4097, 1048577, 1048575}},
        // One FFT-based executor for every length of the DST-I and the types V, VI and VIII;
        // the halving kinds also at N = 1, which is exact. An odd FFT of 101*103 (DCT-V 5202, DST-V
        // and DST-VI 5201) splits by the DFT of its factor.
        {TransformType::Dst1, "DST-I", {1, 2, 17, 1000, 131071, 1048576}},
        {TransformType::Dct5, "DCT-V", {1, 2, 17, 1000, 1048576, 5202}},
        {TransformType::Dst5, "DST-V", {2, 17, 1000, 1048576, 5201}},
        {TransformType::Dct6, "DCT-VI", {1, 2, 17, 1000, 1048576}},
        {TransformType::Dst6, "DST-VI", {2, 17, 1000, 1048576, 5201}},
        // kernels 2, 3, 4, 8; FFT (1, 5, 1000, 2^20).
        {TransformType::Dct7, "DCT-VII", {2, 3, 4, 8, 1, 5, 1000, 1048576}},
        // kernels 2, 5, 8, 16; FFT (9, 17, 1000, 2^20, and 5201 of 101*103).
        {TransformType::Dst7, "DST-VII", {2, 5, 8, 16, 9, 17, 1000, 1048576, 5201}},
        {TransformType::Dct8, "DCT-VIII", {2, 17, 1000, 1048576}},
        {TransformType::Dst8, "DST-VIII", {1, 2, 17, 1000, 1048576}},
    };
    return kinds;
}

// Several blocks per length, so the error is an RMS over inputs as well as outputs.
constexpr std::size_t blocks = 4;

// Unit impulses at the first, the middle and the last input. A sparse input's
// rounding errors do not average out over the outputs: a step whose error
// grows along the length (a running recurrence over rounded twiddles) shows
// on one far beyond any random input, most of all on the middle one, which
// reaches a recurrence step's last butterfly row. Above 2^16 points the middle
// one alone: an impulse costs a run of the transform, as a random block does.
std::vector<std::size_t> impulse_positions(std::size_t n) {
    if (n > 65536) return {n / 2};
    std::vector<std::size_t> positions;
    for (std::size_t p : {std::size_t{0}, n / 2, n - 1}) {
        if (positions.empty() || positions.back() != p) positions.push_back(p);
    }
    return positions;
}

// The transform of a unit impulse at `position`, one row of the kernel with
// the input's weight, exact in O(N): visit(X_k) for k = 0 .. N-1. The angle's
// numerator is affine in the output index, so it steps by a constant modulo
// the period.
template <class Visit>
void impulse_response(TransformType kind, std::size_t n, std::size_t position, const reference::KernelValues& kernel,
                      Visit visit) {
    const Real weight = reference::unscaled_input_weight(kind, position, n);
    const std::uint64_t period = kernel.period();
    const std::uint64_t first = reference::kernel_angle(kind, position, 0, n).numerator;
    const std::uint64_t step = (reference::kernel_angle(kind, position, 1, n).numerator - first) % period;
    for (std::uint64_t k = 0, m = first % period; k < n; ++k) {
        visit(weight * kernel(m));
        m += step;
        m -= m >= period ? period : 0;
    }
}

struct Measured {
    std::vector<float> input;                 // blocks * N values, exact in both precisions
    std::vector<std::size_t> outputs;         // per block
    std::vector<std::vector<Real>> expected;  // per block, at `outputs`
    reference::KernelValues kernel;           // for the impulses
};

Measured reference_of(TransformType kind, std::size_t n) {
    Measured m{testing::sample_input<float>(blocks * n, static_cast<std::uint32_t>(n)),
               reference::sampled_outputs(n, 1024, 16), {}, reference::KernelValues(kind, n)};
    for (std::size_t b = 0; b < blocks; ++b)
        m.expected.push_back(reference::unscaled_at<float>(kind, std::span(m.input).subspan(b * n, n), m.outputs));
    return m;
}

struct Errors {
    double random;    // relative RMS error over every block
    double impulses;  // the largest relative RMS error of an impulse, every output checked
};

// The errors of the planned transform, or NaN when planning or running fails.
// One batch: the random blocks, then an impulse a block.
template <class T>
Errors planned_errors(TransformType kind, std::size_t n, const Measured& m) {
    constexpr double failed = std::numeric_limits<double>::quiet_NaN();
    auto plan = plan_transform<T>(kind, n, Scaling::None);
    if (!plan) return {failed, failed};
    const auto impulses = impulse_positions(n);
    std::vector<T> data((blocks + impulses.size()) * n);
    std::copy(m.input.begin(), m.input.end(), data.begin());
    for (std::size_t i = 0; i < impulses.size(); ++i) data[(blocks + i) * n + impulses[i]] = T(1);
    if (!(*plan)->execute(data)) return {failed, failed};
    std::vector<T> picked;
    std::vector<Real> expected;
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t k : m.outputs) picked.push_back(data[b * n + k]);
        expected.insert(expected.end(), m.expected[b].begin(), m.expected[b].end());
    }
    Errors errors{reference::relative_rms_error<T>(picked, expected), 0};
    for (std::size_t i = 0; i < impulses.size(); ++i) {
        const T* actual = data.data() + (blocks + i) * n;
        Real error = 0;
        Real norm = 0;
        impulse_response(kind, n, impulses[i], m.kernel, [&](Real exact) {
            const Real d = static_cast<Real>(*actual++) - exact;
            error += d * d;
            norm += exact * exact;
        });
        errors.impulses = std::max(errors.impulses, static_cast<double>(std::sqrt(error / norm)));
    }
    return errors;
}

template <class T>
double bound(std::size_t n) {
    return 8 * std::numeric_limits<T>::epsilon() * std::log2(static_cast<double>(n));
}

// One test a kind, so that the kinds spread over the test run's shards.
class KindAccuracy : public ::testing::TestWithParam<KindLengths> {};

TEST_P(KindAccuracy, EveryLengthWithinEightEpsilonLog2N) {
    if (!testing::slow_tests_enabled()) GTEST_SKIP() << "long lengths: optimised build only";
    const KindLengths& swept = GetParam();
    // The worst errors as fractions of the bound.
    Errors worst_single{0, 0};
    Errors worst_double{0, 0};
    auto check = [](Errors errors, double bound, Errors& worst) {
        EXPECT_LE(errors.random, bound) << "random inputs";
        EXPECT_LE(errors.impulses, bound) << "impulses";
        if (bound > 0) {  // the bound of N = 1 is 0: its identity is exact
            worst.random = std::max(worst.random, errors.random / bound);
            worst.impulses = std::max(worst.impulses, errors.impulses / bound);
        }
    };
    for (std::size_t n : swept.lengths) {
        SCOPED_TRACE(std::string(swept.name) + " N=" + std::to_string(n));
        const Measured m = reference_of(swept.kind, n);
        check(planned_errors<float>(swept.kind, n, m), bound<float>(n), worst_single);
        check(planned_errors<double>(swept.kind, n, m), bound<double>(n), worst_double);
    }
    std::cout << swept.name << ": worst error " << worst_single.random << " (single), " << worst_double.random
              << " (double) of the bound on random inputs, " << worst_single.impulses << " (single), "
              << worst_double.impulses << " (double) on impulses\n";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindAccuracy, ::testing::ValuesIn(swept_kinds()),
                         [](const ::testing::TestParamInfo<KindLengths>& row) {
                             std::string name = row.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The 2-D executor over planned transforms adds the errors of its two passes:
// an impulse image, whose transform is the product of two kernel rows, keeps
// the bound of its W*H outputs, 8 eps log2(W*H). Rows of DCT-II 992 (the FFT,
// not five levels of mixed radix 2), columns of DCT-II 6*32 (mixed radix 6 at
// its longest chain); DST-II split radix over DCT-II halves (1024) beside
// DCT-IV mixed radix 2 over a DCT-II of 23 (46).
template <class T>
class TwoDimsAccuracy : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TwoDimsAccuracy, Precisions);

TYPED_TEST(TwoDimsAccuracy, ImpulseImagesWithinEightEpsilonLog2WH) {
    using T = TypeParam;
    struct Case {
        TransformType row_kind;
        std::size_t w;
        TransformType column_kind;
        std::size_t h;
    };
    for (const Case c : {Case{TransformType::Dct2, 992, TransformType::Dct2, 192},
                         Case{TransformType::Dst2, 1024, TransformType::Dct4, 46}}) {
        auto rows = plan_transform<T>(c.row_kind, c.w, Scaling::None);
        auto columns = plan_transform<T>(c.column_kind, c.h, Scaling::None);
        ASSERT_TRUE(rows && columns);
        const auto two_dims = TwoDims<T>::create(std::move(*rows), std::move(*columns));
        ASSERT_TRUE(two_dims);
        const reference::KernelValues row_kernel(c.row_kind, c.w);
        const reference::KernelValues column_kernel(c.column_kind, c.h);
        for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {c.w / 2, c.h / 2}, {c.w - 1, c.h - 1}}) {
            SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", impulse at (" << x << ", " << y << ")");
            std::vector<T> image(c.w * c.h);
            image[y * c.w + x] = T(1);
            ASSERT_TRUE((*two_dims)->execute(image));
            // Left transposed: W rows of H.
            std::vector<Real> across;
            std::vector<Real> down;
            impulse_response(c.row_kind, c.w, x, row_kernel, [&](Real value) { across.push_back(value); });
            impulse_response(c.column_kind, c.h, y, column_kernel, [&](Real value) { down.push_back(value); });
            std::vector<Real> expected;
            for (const Real u : across) {
                for (const Real v : down) expected.push_back(u * v);
            }
            EXPECT_LE(reference::relative_rms_error<T>(image, expected), bound<T>(c.w * c.h));
        }
    }
}

// The sampled sums are the direct sums of reference.hpp, output for output, for every kind.
TEST(Accuracy, SampledSumsAreTheDirectSums) {
    for (int k = 0; k < 16; ++k) {
        const auto kind = static_cast<TransformType>(k);
        for (std::size_t n : {2, 7, 16, 97}) {
            const auto x = testing::sample_input<double>(n, static_cast<std::uint32_t>(n + k));
            const auto all = reference::sampled_outputs(n, n, 0);
            EXPECT_EQ(reference::unscaled_at<double>(kind, x, all), reference::unscaled<double>(kind, x))
                << "kind " << k << " N=" << n;
        }
    }
}

}  // namespace
}  // namespace velta
