// plan_dct4, plan_dst4 and their arms of plan_transform: every length of the
// sweep against the long double reference, the structure of the plans, and
// their error paths.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "failing_engine.hpp"
#include "kernel_checks.hpp"
#include "kernels/dct4_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "planned_sweep.hpp"
#include "test_type2_support.hpp"
#include "type4/dst.hpp"
#include "type4/fft.hpp"
#include "type4/fft_even.hpp"
#include "type4/odd_radix.hpp"
#include "type4/radix2.hpp"

namespace velta {
namespace {

using reference::Real;
using testing::accuracy_bound;
using testing::is_a;
using testing::planned_error;

constexpr TransformType kKinds[] = {TransformType::Dct4, TransformType::Dst4};
// The lengths of the DCT-IV and DST-IV kernels.
constexpr std::size_t kKernelLengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                          16, 17, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 30, 32};

std::string name_of(TransformType kind) { return kind == TransformType::Dct4 ? "DCT-IV" : "DST-IV"; }

// Inputs exactly representable in single precision, so one reference serves both precisions.
TEST(PlannedType4, EveryLengthAgainstTheReference) {
    std::map<std::string, testing::Worst> worst;  // error / bound
    for (TransformType kind : kKinds) {
        for (std::size_t n : testing::sweep_lengths()) {
            const auto input = testing::sample_input<float>(n, static_cast<std::uint32_t>(n));
            const auto outputs = testing::compared_outputs(n);
            const auto sums = testing::reference_sums(kind, input, outputs);
            for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
                SCOPED_TRACE(name_of(kind) + " N=" + std::to_string(n) + " scaling " +
                             std::to_string(static_cast<int>(scaling)));
                const auto& expected = sums.by_scaling[static_cast<int>(scaling)];
                const double error_double = planned_error<double>(kind, scaling, input, outputs, expected);
                const double error_float = planned_error<float>(kind, scaling, input, outputs, expected);
                EXPECT_LT(error_double, accuracy_bound<double>(n));
                EXPECT_LT(error_float, accuracy_bound<float>(n));
                for (auto [precision, ratio] : {std::pair{"double", error_double / accuracy_bound<double>(n)},
                                                std::pair{"single", error_float / accuracy_bound<float>(n)}}) {
                    testing::Worst& w = worst[name_of(kind) + " " + precision];
                    if (ratio > w.error) w = {ratio, n};
                }
            }
        }
    }
    for (const auto& [heading, w] : worst)
        std::cout << "worst " << heading << ": " << w.error << " of 8 eps log2 N, at N=" << w.n << "\n";
}

template <class T, class... Composites>
ExecutorHandle<T> inner_executor(const ExecutorHandle<T>& handle) {
    ExecutorHandle<T> inner;
    auto take = [&]<class Composite>() {
        if (auto* composite = dynamic_cast<const Composite*>(handle.get())) inner = composite->inner();
    };
    (take.template operator()<Composites>(), ...);
    return inner;
}

template <class T>
class Type4Planners : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type4Planners, Precisions);

// The unscaled DCT-IV applied twice gives N/2 times the input; the orthonormal
// DCT-IV and DST-IV are their own inverses.
TYPED_TEST(Type4Planners, InverseRelations) {
    using T = TypeParam;
    for (std::size_t n : {1, 2, 3, 6, 15, 31, 46, 64, 92, 100, 255, 646, 945, 1024, 10007}) {
        SCOPED_TRACE(n);
        const auto x = testing::sample_input<T>(n, 5);
        std::vector<Real> x_real(x.begin(), x.end());
        std::vector<Real> half_x(x.begin(), x.end());
        for (Real& v : half_x) v *= static_cast<Real>(n) / 2;
        auto twice = [&](TransformType kind, Scaling scaling) {
            auto plan = *plan_transform<T>(kind, n, scaling);
            std::vector<T> y = x;
            EXPECT_TRUE(plan->execute(y));
            EXPECT_TRUE(plan->execute(y));
            return y;
        };
        EXPECT_LT(reference::relative_rms_error<T>(twice(TransformType::Dct4, Scaling::None), half_x),
                  2 * accuracy_bound<T>(n));
        EXPECT_LT(reference::relative_rms_error<T>(twice(TransformType::Dst4, Scaling::None), half_x),
                  2 * accuracy_bound<T>(n));
        for (TransformType kind : kKinds)
            EXPECT_LT(reference::relative_rms_error<T>(twice(kind, Scaling::Ortho), x_real), 2 * accuracy_bound<T>(n));
    }
}

TYPED_TEST(Type4Planners, Structure) {
    using T = TypeParam;
    auto dct4 = [](std::size_t n) { return *plan_dct4<T>(n); };
    auto inner_of = [](const ExecutorHandle<T>& handle) {
        return inner_executor<T, Dct4Radix2<T>, Dct4MixedRadix2<T>, Dct4Radix3<T>, Dct4Radix5<T>, Dct4Radix7<T>,
                              Dct4Radix9<T>, Dct4Radix11<T>, Dct4Radix13<T>, Dct4Radix17<T>, Dct4Radix19<T>>(handle);
    };
    // 646 = 34 * 19: radix 17 over radix 19 over the 2-point DCT-IV.
    const auto plan646 = dct4(646);
    EXPECT_TRUE((is_a<Dct4Radix17<T>>(plan646)));
    EXPECT_TRUE((is_a<Dct4Radix19<T>>(inner_of(plan646))));
    EXPECT_EQ(inner_of(inner_of(plan646))->length(), 2u);
    // 945: radix 9 over radix 7 over radix 5 over the 3-point DCT-IV.
    const auto plan945 = dct4(945);
    EXPECT_TRUE((is_a<Dct4Radix9<T>>(plan945)));
    EXPECT_TRUE((is_a<Dct4Radix7<T>>(inner_of(plan945))));
    EXPECT_TRUE((is_a<Dct4Radix5<T>>(inner_of(inner_of(plan945)))));
    EXPECT_EQ(inner_of(inner_of(inner_of(plan945)))->length(), 3u);
    struct Case {
        std::size_t n;
        bool (*is)(const ExecutorHandle<T>&);
        std::size_t inner_length;  // 0: no inner executor
    };
    const Case cases[] = {
        {15, is_a<Dct4Radix5<T>, T>, 3},     {21, is_a<Dct4Radix7<T>, T>, 3},   {25, is_a<Dct4Radix5<T>, T>, 5},
        {31, is_a<Dct4Odd<T>, T>, 0},        {33, is_a<Dct4Radix11<T>, T>, 3},  {34, is_a<Dct4Radix17<T>, T>, 2},
        {36, is_a<Dct4Radix9<T>, T>, 4},     {38, is_a<Dct4Radix19<T>, T>, 2},  {39, is_a<Dct4Radix13<T>, T>, 3},
        {44, is_a<Dct4Radix11<T>, T>, 4},    {46, is_a<Dct4MixedRadix2<T>, T>, 23},
        {48, is_a<Dct4Radix3<T>, T>, 16},    {54, is_a<Dct4Radix9<T>, T>, 6},   {64, is_a<Dct4Radix2<T>, T>, 32},
        {92, is_a<Dct4FftEven<T>, T>, 0},    {128, is_a<Dct4Radix2<T>, T>, 64}, {162, is_a<Dct4Radix9<T>, T>, 18},
        {529, is_a<Dct4Odd<T>, T>, 0},       {1058, is_a<Dct4MixedRadix2<T>, T>, 529},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const auto plan = dct4(c.n);
        EXPECT_EQ(plan->length(), c.n);
        EXPECT_TRUE(c.is(plan));
        if (c.inner_length != 0) {
            EXPECT_EQ(inner_of(plan)->length(), c.inner_length);
        }
    }
    // Every cached length is its shared kernel; 15, 21, 25 and 31 are composites built anew.
    for (std::size_t n = 1; n <= 32; ++n) {
        SCOPED_TRACE(n);
        const bool cached = n != 15 && n != 21 && n != 25 && n != 31;
        const auto plan = dct4(n);
        EXPECT_EQ(plan.get() == dct4(n).get(), cached);
        if (cached) {
            EXPECT_EQ(plan.get(), cached_dct4_kernel<T>(n)->get());
        }
        EXPECT_EQ(plan->scratch_length() == 0, cached);
    }
    // The 64-point one over the 32-point DCT-II kernel, which reports a scratch of 32.
    EXPECT_EQ(dct4(64)->scratch_length(), 96u);
    const std::size_t s31 = (*make_r2c_fft<T>(31))->complex_scratch_length();
    EXPECT_EQ(dct4(31)->scratch_length(), 125 + 2 * s31);
    const std::size_t s92 = (*make_complex_fft<T>(92, false))->scratch_length();
    EXPECT_EQ(dct4(92)->scratch_length(), 368 + 2 * s92);
    // A DST-IV of a DCT-IV kernel's length is its shared DST-IV kernel; any
    // other is built around the DCT-IV of its length and needs its scratch.
    for (std::size_t n : {1, 8, 27, 32}) {
        const auto dst = *plan_dst4<T>(n);
        EXPECT_EQ(dst.get(), cached_dst4_kernel<T>(n)->get());
        EXPECT_NE(dst.get(), dct4(n).get());
        EXPECT_EQ(dst->length(), n);
        EXPECT_EQ(dst->scratch_length(), 0u);
    }
    for (std::size_t n : {15, 31, 64, 646}) {
        EXPECT_FALSE(*cached_dst4_kernel<T>(n));
        const auto dst = *plan_dst4<T>(n);
        ASSERT_TRUE((is_a<Dst4ViaDct4<T>>(dst)));
        EXPECT_EQ(dst->length(), n);
        EXPECT_EQ(dst->scratch_length(), dct4(n)->scratch_length());
    }
}

TYPED_TEST(Type4Planners, ExactValuesOfLengthOne) {
    using T = TypeParam;
    const T sqrt_half = static_cast<T>(0.7071067811865476);
    for (TransformType kind : kKinds) {
        std::vector<T> one{T(1)};
        ASSERT_TRUE((*plan_transform<T>(kind, 1, Scaling::None))->execute(one));
        EXPECT_EQ(one[0], sqrt_half);
        for (Scaling scaling : {Scaling::Scale, Scaling::Ortho}) {
            one = {T(1)};
            ASSERT_TRUE((*plan_transform<T>(kind, 1, scaling))->execute(one));
            EXPECT_EQ(one[0], static_cast<T>(std::sqrt(2.0)) * sqrt_half);
        }
    }
    std::vector<double> one{1.0};
    ASSERT_TRUE((*plan_transform<double>(TransformType::Dst4, 1, Scaling::Ortho))->execute(one));
    EXPECT_EQ(one[0], 1.0000000000000002);
}

TYPED_TEST(Type4Planners, ZeroLength) {
    using T = TypeParam;
    EXPECT_EQ(plan_dct4<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst4<T>(0).error(), DctError::zero_sized_dct());
    for (TransformType kind : kKinds)
        for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho})
            EXPECT_EQ(plan_transform<T>(kind, 0, scaling).error(), DctError::zero_sized_dct());
}

// The DST-IV is, bit for bit, the block reversed, the DCT-IV of its length,
// and the outputs of odd index negated, done one after the other: in place,
// out of place and in a batch of 67 blocks (past the widest vector's lanes
// and a composite's group), with a zero block whose outputs of odd index are
// -0; a DST-IV kernel also in both copies of its vector loop. The lengths
// put every kind of DCT-IV at the top: every fixed kernel, radix 2 and mixed
// radix 2, each odd radix with whole vectors of rows and a tail, both odd
// FFT forms (N = 1 and 3 mod 4) and the even FFT form.
TYPED_TEST(Type4Planners, DstIsReversalDctAndSignsBitForBit) {
    using T = TypeParam;
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    auto bits = [](const std::vector<T>& v) {
        std::vector<Bits> b(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b[i] = std::bit_cast<Bits>(v[i]);
        return b;
    };
    std::vector<std::size_t> lengths(std::begin(kKernelLengths), std::end(kKernelLengths));
    lengths.insert(lengths.end(), {64, 256, 46, 58, 45, 35, 55, 253, 78, 51, 38, 48, 31, 37, 92, 116});
    for (std::size_t n : lengths) {
        SCOPED_TRACE(n);
        constexpr std::size_t blocks = 67;
        auto input = testing::sample_input<T>(blocks * n, static_cast<std::uint32_t>(n));
        std::fill(input.begin() + n, input.begin() + 2 * n, T(0));
        const auto dct4 = *plan_dct4<T>(n);
        std::vector<T> expected(blocks * n);
        for (std::size_t b = 0; b < blocks; ++b) {
            std::vector<T> block(n);
            for (std::size_t i = 0; i < n; ++i) block[i] = input[b * n + n - 1 - i];
            ASSERT_TRUE(dct4->execute(block));
            for (std::size_t k = 1; k < n; k += 2) block[k] = -block[k];
            std::copy(block.begin(), block.end(), expected.begin() + b * n);
        }
        const auto dst4 = *plan_dst4<T>(n);
        std::vector<T> out_of_place(blocks * n);
        ASSERT_TRUE(dst4->execute_out_of_place(input, out_of_place));
        EXPECT_EQ(bits(out_of_place), bits(expected));
        std::vector<T> in_place = input;
        std::vector<T> scratch(dst4->scratch_length());
        ASSERT_TRUE(dst4->execute_with_scratch(in_place, scratch));
        EXPECT_EQ(bits(in_place), bits(expected));
        if (const auto* copies = dynamic_cast<const KernelCopies<T>*>(dst4.get())) {
            for (bool wide : {false, testing::wide_copy_runs_here()}) {
                std::vector<T> data = input;
                copies->transform_strided_in_copy(wide, data.data(), blocks, n, nullptr);
                EXPECT_EQ(bits(data), bits(expected)) << (wide ? "wide copy" : "baseline copy");
            }
        }
    }
}

// Only the DCT-IV planner's own FFT planning failures become FftError; the
// inner planners' errors pass through unchanged.
TYPED_TEST(Type4Planners, RefusingEngine) {
    using T = TypeParam;
    testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
    const DctError translated = DctError::fft_error("the engine refused");
    for (std::size_t n : {31, 92, 3 * 31, 17 * 92}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(plan_dct4<T>(n).error(), translated);
        EXPECT_EQ(plan_dst4<T>(n).error(), translated);
        EXPECT_EQ(plan_transform<T>(TransformType::Dct4, n, Scaling::Ortho).error(), translated);
    }
    EXPECT_EQ(translated.message(), "Underlying fft error the engine refused");
    // 82 and 2 * 1021: mixed radix 2 over the DCT-II of 41 and 1021, which plans an FFT itself.
    for (std::size_t n : {82, 2 * 1021})
        EXPECT_EQ(plan_dct4<T>(n).error(), DctError::cant_create_underlying_fft("the engine refused")) << n;
    // Lengths that need no FFT plan as before.
    for (std::size_t n : {1, 64, 646, 1000, 4096}) EXPECT_TRUE(plan_dct4<T>(n)) << n;
}

}  // namespace
}  // namespace velta
