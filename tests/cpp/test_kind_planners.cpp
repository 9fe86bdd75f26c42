// plan_dct1, plan_dct7, plan_dst7 and the typed factory's arms of the DCT-I,
// DST-I and the types V to VIII: every length of the sweep against the long
// double reference in all scalings, the plans chosen, their refusals, and
// the orthonormal forms as inverses of one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "failing_engine.hpp"
#include "kernels/dct1.hpp"
#include "kernels/dct7.hpp"
#include "kernels/dst7.hpp"
#include "planned_sweep.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type1/dst.hpp"
#include "type1/fft.hpp"
#include "type1/split_radix.hpp"
#include "type5/dct_fft.hpp"
#include "type5/dst_fft.hpp"
#include "type6/dct_fft.hpp"
#include "type6/dst_fft.hpp"
#include "type7/dct_fft.hpp"
#include "type7/dst_fft.hpp"
#include "type8/dct_fft.hpp"
#include "type8/dst_fft.hpp"

namespace velta {
namespace {

using reference::Real;

constexpr TransformType kKinds[] = {TransformType::Dct1, TransformType::Dst1, TransformType::Dct5, TransformType::Dst5,
                                    TransformType::Dct6, TransformType::Dst6, TransformType::Dct7, TransformType::Dst7,
                                    TransformType::Dct8, TransformType::Dst8};

std::string kind_name(TransformType kind) {
    // These names label traces and the worst-error report; at() throws for any kind not listed.
    static const std::map<TransformType, std::string> names{
        {TransformType::Dct1, "DCT-I"}, {TransformType::Dst1, "DST-I"},   {TransformType::Dct5, "DCT-V"},
        {TransformType::Dst5, "DST-V"}, {TransformType::Dct6, "DCT-VI"},  {TransformType::Dst6, "DST-VI"},
        {TransformType::Dct7, "DCT-VII"}, {TransformType::Dst7, "DST-VII"}, {TransformType::Dct8, "DCT-VIII"},
        {TransformType::Dst8, "DST-VIII"}};
    return names.at(kind);
}

// DCT-I needs two points, since plan_dct1 refuses 0 and 1; every other kind needs one.
std::size_t minimum(TransformType kind) { return kind == TransformType::Dct1 ? 2 : 1; }

// Every length up to 300 (a sample of them in the sanitizer run), and four long ones.
std::vector<std::size_t> sweep_lengths() {
    std::vector<std::size_t> lengths;
    // With a step of 7 the lengths are 1, 8, 15, ..., 295, which is 43 of them.
    const std::size_t step = testing::slow_tests_enabled() ? 1 : 7;
    for (std::size_t n = 1; n <= 300; n += step) lengths.push_back(n);
    // The lengths 2, 9, 16, 17 and 33 are not on the step-7 grid, so they are added to keep some
    // small cases.
    if (step != 1) lengths.insert(lengths.end(), {2, 9, 17, 16, 33});
    // The long lengths are appended in both modes.
    lengths.insert(lengths.end(), {1000, 4095, 4096, 10007});
    return lengths;
}

// The accuracy every kind keeps: 8 eps log2 N relative RMS error.
template <class T>
double bound(std::size_t n) {
    // For example, double at N = 1024 gives 8 * 2.22e-16 * 10, about 1.78e-14.
    return 8 * std::numeric_limits<T>::epsilon() * std::max(1.0, std::log2(static_cast<double>(n)));
}

// Inputs exactly representable in single precision, so one reference serves both precisions.
TEST(PlannedKinds, EveryLengthAgainstTheReference) {
    // For each kind and precision, this keeps the largest ratio of error to bound and the length
    // where it occurred, for the report after the loops.
    std::map<std::string, testing::Worst> worst;  // error / bound
    for (TransformType kind : kKinds) {
        for (std::size_t n : sweep_lengths()) {
            if (n < minimum(kind)) continue;
            const auto input = testing::sample_input<float>(n, static_cast<std::uint32_t>(n));
            const auto outputs = testing::compared_outputs(n);
            // One call gives the expected values of every scaling for this input and these
            // compared outputs.
            const auto sums = testing::reference_sums(kind, input, outputs);
            for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
                SCOPED_TRACE(kind_name(kind) + " N=" + std::to_string(n) + " scaling " +
                             std::to_string(static_cast<int>(scaling)));
                // by_scaling is indexed by the integer value of the scaling.
                const auto& expected = sums.by_scaling[static_cast<int>(scaling)];
                const double error_double = testing::planned_error<double>(kind, scaling, input, outputs, expected);
                const double error_float = testing::planned_error<float>(kind, scaling, input, outputs, expected);
                EXPECT_LT(error_double, bound<double>(n));
                EXPECT_LT(error_float, bound<float>(n));
                for (auto [precision, ratio] : {std::pair{" double", error_double / bound<double>(n)},
                                                std::pair{" single", error_float / bound<float>(n)}}) {
                    testing::Worst& w = worst[kind_name(kind) + precision];
                    // Only a larger ratio replaces the stored worst case and its length.
                    if (ratio > w.error) w = {ratio, n};
                }
            }
        }
    }
    // The report is informational; the pass or fail comes from the EXPECT_LT checks above.
    for (const auto& [name, w] : worst)
        std::cout << "worst " << name << ": " << w.error << " of 8 eps log2 N, at N=" << w.n << "\n";
}

template <class T>
class KindPlanners : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(KindPlanners, Precisions);

// Checks that plan(N) yields a MappedKernel of Map<N>, and that two plans of the same length hold
// different objects.
template <class T, template <std::size_t> class Map, std::size_t N>
void expect_kernel(Result<ExecutorHandle<T>> (*plan)(std::size_t)) {
    EXPECT_TRUE((testing::is_a<MappedKernel<T, Map<N>>, T>(*plan(N)))) << N;
    // Not cached: every plan builds its own kernel.
    EXPECT_NE(plan(N)->get(), plan(N)->get()) << N;
}

// The fold runs expect_kernel once for each length in N, in order.
template <class T, template <std::size_t> class Map, std::size_t... N>
void expect_kernels(Result<ExecutorHandle<T>> (*plan)(std::size_t)) {
    (expect_kernel<T, Map, N>(plan), ...);
}

TYPED_TEST(KindPlanners, DecisionOrder) {
    using T = TypeParam;
    // For DCT-I, the listed lengths take kernels, the other listed even lengths go through an FFT
    // and the listed odd ones through the split radix.
    expect_kernels<T, dct1::Map, 2, 3, 4, 5, 6, 7, 8, 9, 17>(plan_dct1<T>);
    for (std::size_t n : {10, 12, 14, 16, 18, 100, 4096})
        EXPECT_TRUE((testing::is_a<Dct1ViaFft<T>, T>(*plan_dct1<T>(n)))) << n;
    for (std::size_t n : {11, 13, 15, 19, 21, 33, 65, 129, 255, 4097})
        EXPECT_TRUE((testing::is_a<Dct1SplitRadix<T>, T>(*plan_dct1<T>(n)))) << n;
    expect_kernels<T, dct7::Map, 2, 3, 4, 8>(plan_dct7<T>);
    for (std::size_t n : {1, 5, 6, 7, 9, 16, 1000})
        EXPECT_TRUE((testing::is_a<Dct7ViaFft<T>, T>(*plan_dct7<T>(n)))) << n;
    expect_kernels<T, dst7::Map, 2, 3, 4, 5, 6, 7, 8, 16>(plan_dst7<T>);
    for (std::size_t n : {1, 9, 10, 11, 12, 13, 14, 15, 17, 1000})
        EXPECT_TRUE((testing::is_a<Dst7ViaFft<T>, T>(*plan_dst7<T>(n)))) << n;

    // The typed factory's arms, at a length that is a kernel where a kind has one.
    auto planned = [](TransformType kind, std::size_t n) { return *plan_transform<T>(kind, n, Scaling::None); };
    EXPECT_TRUE((testing::is_a<Dct1Kernel<T, 8>, T>(planned(TransformType::Dct1, 8))));
    EXPECT_TRUE((testing::is_a<Dst1ViaFft<T>, T>(planned(TransformType::Dst1, 8))));
    EXPECT_TRUE((testing::is_a<Dct5ViaFft<T>, T>(planned(TransformType::Dct5, 8))));
    EXPECT_TRUE((testing::is_a<Dst5ViaFft<T>, T>(planned(TransformType::Dst5, 8))));
    EXPECT_TRUE((testing::is_a<Dct6ViaFft<T>, T>(planned(TransformType::Dct6, 8))));
    EXPECT_TRUE((testing::is_a<Dst6ViaFft<T>, T>(planned(TransformType::Dst6, 8))));
    EXPECT_TRUE((testing::is_a<Dct7Kernel<T, 8>, T>(planned(TransformType::Dct7, 8))));
    EXPECT_TRUE((testing::is_a<Dst7Kernel<T, 16>, T>(planned(TransformType::Dst7, 16))));
    EXPECT_TRUE((testing::is_a<Dct8ViaFft<T>, T>(planned(TransformType::Dct8, 8))));
    EXPECT_TRUE((testing::is_a<Dst8ViaFft<T>, T>(planned(TransformType::Dst8, 8))));
    // Each arm's plan reports the length that it was asked for.
    for (TransformType kind : kKinds) EXPECT_EQ(planned(kind, 8)->length(), 8u) << kind_name(kind);
}

TYPED_TEST(KindPlanners, Refusals) {
    using T = TypeParam;
    // DCT-I refuses 0 and 1 as below two points; the other kinds refuse only zero.
    for (std::size_t n : {0, 1}) EXPECT_EQ(plan_dct1<T>(n).error(), DctError::minimum_points(2, "DCT-I")) << n;
    EXPECT_EQ(plan_dct7<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst7<T>(0).error(), DctError::zero_sized_dct());
    for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
        for (TransformType kind : kKinds) {
            SCOPED_TRACE(kind_name(kind) + " scaling " + std::to_string(static_cast<int>(scaling)));
            if (kind == TransformType::Dct1) {
                for (std::size_t n : {0, 1})
                    EXPECT_EQ(plan_transform<T>(kind, n, scaling).error(), DctError::minimum_points(2, "DCT-I"));
            } else {
                EXPECT_EQ(plan_transform<T>(kind, 0, scaling).error(), DctError::zero_sized_dct());
            }
        }
    }
}

TYPED_TEST(KindPlanners, FailingEngine) {
    using T = TypeParam;
    // While refusing is alive, plans that need an FFT fail with the refusal wrapped in
    // cant_create_underlying_fft.
    testing::ScopedFftSource<T> refusing(&testing::refusing_engine<T>);
    const DctError refused = DctError::cant_create_underlying_fft("the engine refused");
    // Length 10 takes an FFT path in every kind here, so each kind reports the refusal.
    for (TransformType kind : kKinds) EXPECT_EQ(plan_transform<T>(kind, 10, Scaling::Ortho).error(), refused);
    // Inside the split radix of 19: the FFT of 18 of its inner DCT-I of 10.
    EXPECT_EQ(plan_dct1<T>(19).error(), refused);
    // Length 1 goes through an FFT for both kinds, as DecisionOrder shows, so it is refused.
    EXPECT_EQ(plan_dct7<T>(1).error(), refused);
    EXPECT_EQ(plan_dst7<T>(1).error(), refused);
    // The kernels need no plan.
    EXPECT_TRUE(plan_dct1<T>(17));
    EXPECT_TRUE(plan_dct1<T>(33));  // the kernel 17 and the DCT-III kernel 16
    EXPECT_TRUE(plan_dct7<T>(8));
    EXPECT_TRUE(plan_dst7<T>(16));
}

// The N outputs of every unit vector in one batch: column j of the matrix.
template <class T>
std::vector<T> matrix(TransformType kind, std::size_t n) {
    std::vector<T> columns(n * n, T(0));
    for (std::size_t j = 0; j < n; ++j) columns[j * n + j] = T(1);
    EXPECT_TRUE((*plan_transform<T>(kind, n, Scaling::Ortho))->execute(columns));
    return columns;
}

TYPED_TEST(KindPlanners, OrthonormalFormsAreOrthonormalAndInvertEachOther) {
    using T = TypeParam;
    // For float this is about 1.9e-6, and for double about 3.6e-15.
    const double tolerance = 16 * std::numeric_limits<T>::epsilon();
    for (TransformType kind : kKinds) {
        for (std::size_t n = minimum(kind); n <= 9; ++n) {
            SCOPED_TRACE(kind_name(kind) + " N=" + std::to_string(n));
            const auto m = matrix<T>(kind, n);
            for (std::size_t a = 0; a < n; ++a) {
                for (std::size_t b = 0; b < n; ++b) {
                    double dot = 0;
                    // This is the dot product, summed in double, of the outputs for e_a and e_b;
                    // it should be 1 when a == b and 0 otherwise.
                    for (std::size_t k = 0; k < n; ++k) dot += static_cast<double>(m[a * n + k]) * m[b * n + k];
                    EXPECT_NEAR(dot, a == b ? 1 : 0, tolerance) << a << " " << b;
                }
            }
        }
    }
    // Applied after the first, the second gives back the input.
    const std::pair<TransformType, TransformType> inverses[] = {
        {TransformType::Dct1, TransformType::Dct1}, {TransformType::Dst1, TransformType::Dst1},
        {TransformType::Dct5, TransformType::Dct5}, {TransformType::Dst5, TransformType::Dst5},
        {TransformType::Dct8, TransformType::Dct8}, {TransformType::Dst8, TransformType::Dst8},
        {TransformType::Dct7, TransformType::Dct6}, {TransformType::Dct6, TransformType::Dct7},
        {TransformType::Dst7, TransformType::Dst6}, {TransformType::Dst6, TransformType::Dst7},
    };
    // DCT-I, DST-I, V and VIII undo themselves; VI and VII undo each other in both orders.
    for (auto [first, second] : inverses) {
        for (std::size_t n : {2, 3, 8, 17, 64, 101, 1000}) {
            SCOPED_TRACE(kind_name(first) + " then " + kind_name(second) + " N=" + std::to_string(n));
            const auto input = testing::sample_input<T>(n, 9);
            std::vector<T> data = input;
            ASSERT_TRUE((*plan_transform<T>(first, n, Scaling::Ortho))->execute(data));
            ASSERT_TRUE((*plan_transform<T>(second, n, Scaling::Ortho))->execute(data));
            const std::vector<Real> expected(input.begin(), input.end());
            // The bound is doubled because the error of two transforms adds up.
            EXPECT_LT(reference::relative_rms_error<T>(data, expected), 2 * bound<T>(n));
        }
    }
}

TEST(KindPlanners, LengthOneAndTwoExactly) {
    for (TransformType kind : {TransformType::Dct5, TransformType::Dct6, TransformType::Dct7, TransformType::Dst8}) {
        SCOPED_TRACE(kind_name(kind));
        std::vector<double> halved{3.0};
        // With no scaling, these four kinds at length one halve their single input, so 3 becomes
        // 1.5.
        ASSERT_TRUE((*plan_transform<double>(kind, 1, Scaling::None))->execute(halved));
        EXPECT_EQ(halved[0], 1.5);
        // (x0/2 + g2 x0) sqrt(2/0.5) w, rounded step by step.
        std::vector<double> ortho{1.0};
        ASSERT_TRUE((*plan_transform<double>(kind, 1, Scaling::Ortho))->execute(ortho));
        // The expected value is exactly one unit in the last place above 1.
        EXPECT_EQ(ortho[0], 1.0000000000000002);
    }
    // (x0 + x1 + g1 (x0 + x1)) sqrt(1/2) w and (x0 - x1 + g1 (x0 - x1)) sqrt(1/2) w.
    std::vector<double> dct1{1.0, 0.0};
    ASSERT_TRUE((*plan_transform<double>(TransformType::Dct1, 2, Scaling::Ortho))->execute(dct1));
    // Both outputs equal the same double, one value above the rounded sqrt(1/2).
    EXPECT_EQ(dct1, (std::vector<double>{0.7071067811865477, 0.7071067811865477}));
}

}  // namespace
}  // namespace velta
