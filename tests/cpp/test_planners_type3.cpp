// plan_dct3, plan_dst3 and plan_transform of the type-III kinds: every length
// of the sweep against the long double reference, the round trip through the
// orthonormal type-II transforms, the structure of the plans and their errors.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "failing_engine.hpp"
#include "planned_sweep.hpp"
#include "planners.hpp"
#include "test_type2_support.hpp"
#include "type3/fft.hpp"
#include "type3/length_one.hpp"
#include "type3/split_radix.hpp"

namespace velta {
namespace {

const char* name(TransformType kind) { return kind == TransformType::Dct3 ? "DCT-III" : "DST-III"; }

// Inputs exactly representable in single precision, so one reference serves both precisions.
TEST(PlannedType3, EveryLengthAgainstTheReference) {
    std::map<std::string, testing::Worst> worst;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        for (std::size_t n : testing::sweep_lengths()) {
            const auto input = testing::sample_input<float>(n, static_cast<std::uint32_t>(n));
            const auto outputs = testing::compared_outputs(n);
            const auto sums = testing::reference_sums(kind, input, outputs);
            for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
                SCOPED_TRACE(std::string(name(kind)) + " N=" + std::to_string(n) + " scaling " +
                             std::to_string(static_cast<int>(scaling)));
                const auto& expected = sums.by_scaling[static_cast<int>(scaling)];
                const double error_double = testing::planned_error<double>(kind, scaling, input, outputs, expected);
                const double error_float = testing::planned_error<float>(kind, scaling, input, outputs, expected);
                const double above = n <= 4096 ? 1 : 2;
                EXPECT_LT(error_double, 1e-14 * above);
                EXPECT_LT(error_float, 2e-6 * above);
                for (auto [precision, error] : {std::pair{"double", error_double}, std::pair{"single", error_float}}) {
                    testing::Worst& w = worst[std::string(name(kind)) + " " + precision];
                    if (error > w.error) w = {error, n};
                }
            }
        }
    }
    for (const auto& [heading, w] : worst) std::cout << "worst " << heading << ": " << w.error << " at N=" << w.n << "\n";
}

// The orthonormal type-III transform undoes the orthonormal type-II one.
TEST(PlannedType3, OrthonormalRoundTripGivesTheInputBack) {
    std::map<std::string, testing::Worst> worst;
    for (auto [forward, inverse] : {std::pair{TransformType::Dct2, TransformType::Dct3},
                                    std::pair{TransformType::Dst2, TransformType::Dst3}}) {
        for (std::size_t n : testing::sweep_lengths()) {
            SCOPED_TRACE(std::string(name(inverse)) + " N=" + std::to_string(n));
            const auto x = testing::sample_input<double>(n, static_cast<std::uint32_t>(n) + 7);
            std::vector<double> y = x;
            ASSERT_TRUE((*plan_transform<double>(forward, n, Scaling::Ortho))->execute(y));
            ASSERT_TRUE((*plan_transform<double>(inverse, n, Scaling::Ortho))->execute(y));
            double error = 0;
            double norm = 0;
            for (std::size_t i = 0; i < n; ++i) {
                error += (y[i] - x[i]) * (y[i] - x[i]);
                norm += x[i] * x[i];
            }
            const double relative = std::sqrt(error / norm);
            EXPECT_LT(relative, 1e-13);
            testing::Worst& w = worst[name(inverse)];
            if (relative > w.error) w = {relative, n};
        }
    }
    for (const auto& [heading, w] : worst)
        std::cout << "worst round trip through the " << heading << ": " << w.error << " at N=" << w.n << "\n";
}

template <class Executor, class T>
bool is(const ExecutorHandle<T>& handle) {
    return dynamic_cast<const Executor*>(handle.get()) != nullptr;
}

template <class T>
class Type3Planners : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type3Planners, Precisions);

// The scratch lengths show the inner executors: a split-radix step needs N
// plus its inner scratch, a kernel none.
TYPED_TEST(Type3Planners, ScratchLengthsShowTheStructure) {
    using T = TypeParam;
    for (auto [n, scratch] : std::vector<std::pair<std::size_t, std::size_t>>{
             {64, 0}, {128, 128}, {256, 384}, {512, 896}, {1024, 1920}}) {
        EXPECT_EQ((*plan_dct3<T>(n))->scratch_length(), scratch) << n;
    }
    for (std::size_t n : {32, 64, 128}) {
        auto plan = *plan_dst3<T>(n);
        EXPECT_TRUE((is<Dst3SplitRadix<T>>(plan))) << n;
        EXPECT_EQ(plan->scratch_length(), n);
    }
    EXPECT_EQ((*plan_dst3<T>(256))->scratch_length(), 384u);
}

TYPED_TEST(Type3Planners, DecisionOrder) {
    using T = TypeParam;
    auto dct3 = [](std::size_t n) { return *plan_dct3<T>(n); };
    auto dst3 = [](std::size_t n) { return *plan_dst3<T>(n); };
    // Length 1: a new executor each time, not a cached one.
    EXPECT_TRUE((is<Dct3Kernel1<T>>(dct3(1))));
    EXPECT_NE(dct3(1).get(), dct3(1).get());
    EXPECT_TRUE((is<Dst3ViaFft<T>>(dst3(1))));
    // The cached kernels: two plans share one instance.
    for (std::size_t n : {2, 4, 8, 16, 32, 64}) EXPECT_EQ(dct3(n).get(), dct3(n).get()) << n;
    for (std::size_t n : {128, 1024, 65536}) EXPECT_TRUE((is<Dct3SplitRadix<T>>(dct3(n)))) << n;
    for (std::size_t n : {17, 19, 22, 23, 29, 31, 34, 37, 100, 1000, 10007})
        EXPECT_TRUE((is<Dct3ViaFft<T>>(dct3(n)))) << n;
    for (std::size_t n : {6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 100}) EXPECT_TRUE((is<Dst3ViaFft<T>>(dst3(n)))) << n;
    for (std::size_t n : {32, 4096}) EXPECT_TRUE((is<Dst3SplitRadix<T>>(dst3(n)))) << n;
}

TYPED_TEST(Type3Planners, ZeroLengthAndLengthOne) {
    using T = TypeParam;
    EXPECT_EQ(plan_dct3<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst3<T>(0).error(), DctError::zero_sized_dct());
    for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
        EXPECT_EQ(plan_transform<T>(TransformType::Dct3, 0, scaling).error(), DctError::zero_sized_dct());
        EXPECT_EQ(plan_transform<T>(TransformType::Dst3, 0, scaling).error(), DctError::zero_sized_dct());
    }
    auto run = [](TransformType kind, Scaling scaling, std::vector<T> x) {
        EXPECT_TRUE((*plan_transform<T>(kind, 1, scaling))->execute(x));
        return x;
    };
    EXPECT_EQ(run(TransformType::Dct3, Scaling::None, {T(2), T(4)}), (std::vector<T>{T(1), T(2)}));
    EXPECT_EQ(run(TransformType::Dst3, Scaling::None, {T(3)}), (std::vector<T>{T(1.5)}));
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        auto plan = plan_transform<T>(kind, 8, Scaling::None);
        ASSERT_TRUE(plan);
        EXPECT_EQ((*plan)->length(), 8u);
    }
}

// (1/2 + (sqrt(2) - 1)/2) sqrt(2), each step rounded: one unit above 1.
TEST(Type3Planners, OrthonormalLengthOne) {
    std::vector<double> x{1.0};
    ASSERT_TRUE((*plan_transform<double>(TransformType::Dct3, 1, Scaling::Ortho))->execute(x));
    EXPECT_EQ(x[0], 1.0000000000000002);
}

TYPED_TEST(Type3Planners, FailingEngine) {
    using T = TypeParam;
    {
        testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
        const DctError refused = DctError::cant_create_underlying_fft("the engine refused");
        for (std::size_t n : {3, 17, 1000}) EXPECT_EQ(plan_dct3<T>(n).error(), refused) << n;
        for (std::size_t n : {1, 10, 16}) EXPECT_EQ(plan_dst3<T>(n).error(), refused) << n;
        EXPECT_EQ(plan_transform<T>(TransformType::Dst3, 100, Scaling::Ortho).error(), refused);
        // Lengths that need no FFT plan as before.
        EXPECT_TRUE(plan_dct3<T>(1024));
        EXPECT_TRUE(plan_dst3<T>(2048));
    }
    testing::ScopedFftSource<T> scope(&testing::mismatched_engine<T>);
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        auto plan = plan_transform<T>(kind, 10, Scaling::Ortho);
        ASSERT_TRUE(plan);
        std::vector<T> data(20, T(1));
        EXPECT_EQ((*plan)->execute(data).error().message(),
                  "Underlying fft error Size 10 is assumed to be multiplier of 3 to execute many DFT, but it wasn't");
    }
}

}  // namespace
}  // namespace velta
