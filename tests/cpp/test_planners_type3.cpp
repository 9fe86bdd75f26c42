// plan_dct3, plan_dst3 and plan_transform of the type-III kinds: every length
// of the sweep against the long double reference, the round trip through the
// orthonormal type-II transforms, the structure of the plans and their errors.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "kernels/dct3_cache.hpp"
#include "type3/length_one.hpp"
#include "type3/mixed_radix3.hpp"
#include "type3/mixed_radix5.hpp"
#include "type3/mixed_radix7.hpp"
#include "type3/mixed_radix9.hpp"
#include "type3/split_radix.hpp"

namespace velta {
namespace {

// Any kind other than Dct3 is labelled DST-III, so the label is only correct for the two type-III
// kinds used in these tests.
const char* name(TransformType kind) { return kind == TransformType::Dct3 ? "DCT-III" : "DST-III"; }

// Inputs exactly representable in single precision, so one reference serves both precisions.
TEST(PlannedType3, EveryLengthAgainstTheReference) {
    // Keyed by kind and precision, each entry keeps the largest error seen and its length; it is
    // only printed at the end and never checked.
    std::map<std::string, testing::Worst> worst;
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        for (std::size_t n : testing::sweep_lengths()) {
            // The seed equals n, so every length gets its own reproducible input; the same float
            // values feed both precisions.
            const auto input = testing::sample_input<float>(n, static_cast<std::uint32_t>(n));
            const auto outputs = testing::compared_outputs(n);
            // The long double reference is computed once per kind and length and shared by all
            // three scalings.
            const auto sums = testing::reference_sums(kind, input, outputs);
            for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
                SCOPED_TRACE(std::string(name(kind)) + " N=" + std::to_string(n) + " scaling " +
                             std::to_string(static_cast<int>(scaling)));
                // Indexes the reference by the enum's integer value, so by_scaling must follow the
                // order None, Scale, Ortho.
                const auto& expected = sums.by_scaling[static_cast<int>(scaling)];
                const double error_double = testing::planned_error<double>(kind, scaling, input, outputs, expected);
                const double error_float = testing::planned_error<float>(kind, scaling, input, outputs, expected);
                // Lengths above 4096 get twice the bound; for example, N=8192 allows 2e-14 in
                // double and 4e-6 in single.
                const double above = n <= 4096 ? 1 : 2;
                EXPECT_LT(error_double, 1e-14 * above);
                EXPECT_LT(error_float, 2e-6 * above);
                for (auto [precision, error] : {std::pair{"double", error_double}, std::pair{"single", error_float}}) {
                    testing::Worst& w = worst[std::string(name(kind)) + " " + precision];
                    // The entry is replaced only on a strictly larger error, so among equal errors
                    // the earliest length of the sweep is kept.
                    if (error > w.error) w = {error, n};
                }
            }
        }
    }
    for (const auto& [heading, w] : worst)
        std::cout << "worst " << heading << ": " << w.error << " at N=" << w.n << "\n";
}

// The orthonormal type-III transform undoes the orthonormal type-II one.
TEST(PlannedType3, OrthonormalRoundTripGivesTheInputBack) {
    std::map<std::string, testing::Worst> worst;
    // Each type-II transform is paired with the type-III transform of the same family that should
    // invert it.
    for (auto [forward, inverse] : {std::pair{TransformType::Dct2, TransformType::Dct3},
                                    std::pair{TransformType::Dst2, TransformType::Dst3}}) {
        for (std::size_t n : testing::sweep_lengths()) {
            SCOPED_TRACE(std::string(name(inverse)) + " N=" + std::to_string(n));
            // The seed is offset by 7, so these inputs differ from the ones the reference test
            // uses for the same length.
            const auto x = testing::sample_input<double>(n, static_cast<std::uint32_t>(n) + 7);
            // y starts as a copy of x, and both plans transform it in place, one after the other.
            std::vector<double> y = x;
            // An ASSERT failure here ends the whole test, not just this length.
            ASSERT_TRUE((*plan_transform<double>(forward, n, Scaling::Ortho))->execute(y));
            ASSERT_TRUE((*plan_transform<double>(inverse, n, Scaling::Ortho))->execute(y));
            double error = 0;
            double norm = 0;
            for (std::size_t i = 0; i < n; ++i) {
                error += (y[i] - x[i]) * (y[i] - x[i]);
                norm += x[i] * x[i];
            }
            // This is the relative RMS error ||y - x|| / ||x|| over all n entries.
            const double relative = std::sqrt(error / norm);
            EXPECT_LT(relative, 1e-13);
            // The key is the inverse's name only, because each family has exactly one pair.
            testing::Worst& w = worst[name(inverse)];
            if (relative > w.error) w = {relative, n};
        }
    }
    for (const auto& [heading, w] : worst)
        std::cout << "worst round trip through the " << heading << ": " << w.error << " at N=" << w.n << "\n";
}

using testing::is_a;

template <class T>
class Type3Planners : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
// Every typed test below runs once for float and once for double.
TYPED_TEST_SUITE(Type3Planners, Precisions);

// The scratch lengths show the inner executors: a split-radix step needs N
// plus its inner scratch, a kernel none.
TYPED_TEST(Type3Planners, ScratchLengthsShowTheStructure) {
    using T = TypeParam;
    // A split-radix step needs N plus the scratch of its half. 128 = 128 + 0 (kernel 64), 256 =
    // 256 + 128, 512 = 512 + 384, 1024 = 1024 + 896. Kernels such as 64 need none.
    for (auto [n, scratch] : std::vector<std::pair<std::size_t, std::size_t>>{
             {64, 0}, {128, 128}, {256, 384}, {512, 896}, {1024, 1920}}) {
        EXPECT_EQ((*plan_dct3<T>(n))->scratch_length(), scratch) << n;
    }
    // These DST-III plans are split-radix steps over DCT-III kernels, which need no scratch, so
    // the scratch is exactly n.
    for (std::size_t n : {32, 64, 128}) {
        auto plan = *plan_dst3<T>(n);
        EXPECT_TRUE((is_a<Dst3SplitRadix<T>>(plan))) << n;
        EXPECT_EQ(plan->scratch_length(), n);
    }
    // 256 + 128, the scratch of the DCT-III of 128 that serves as its half.
    EXPECT_EQ((*plan_dst3<T>(256))->scratch_length(), 384u);
}

// A plan as text: "kernel N" for the cached kernel of N, "length one",
// "FFT N", "radix r over (...)", "split radix over (...) and (...)".
template <class T>
std::string structure(const ExecutorHandle<T>& plan, TransformType kind = TransformType::Dct3) {
    // The length is taken from the plan itself, so the recursion into inner executors needs no
    // length argument.
    const std::size_t n = plan->length();
    const auto cached = kind == TransformType::Dct3 ? cached_dct3_kernel<T>(n) : cached_dst3_kernel<T>(n);
    // A kernel is recognised by identity with the cached instance of that length, not by its type.
    if (cached && *cached == plan) return "kernel " + std::to_string(n);
    if (is_a<Dct3Kernel1<T>>(plan)) return "length one";
    if (is_a<Dct3ViaFft<T>>(plan) || is_a<Dst3ViaFft<T>>(plan)) return "FFT " + std::to_string(n);
    // The generic lambda takes an empty tag of each radix, tries the matching Dct3OddRadix cast,
    // and returns an empty string when the plan is not that radix.
    auto odd = [&plan]<class Radix>(Radix) -> std::string {
        const auto* executor = dynamic_cast<const Dct3OddRadix<T, Radix>*>(plan.get());
        if (executor == nullptr) return "";
        return "radix " + std::to_string(Radix::r) + " over (" + structure<T>(executor->inner()) + ")";
    };
    // All four radix checks are evaluated, and the first non-empty description is returned.
    for (const std::string& text : {odd(Dct3Radix3{}), odd(Dct3Radix5{}), odd(Dct3Radix7{}), odd(Dct3Radix9{})})
        if (!text.empty()) return text;
    // Both split-radix classes expose the same fields. Their inner plans are described with the
    // default DCT-III kind, so a DST-III step shows DCT-III kernels.
    const SplitRadixFields<T>* fields = nullptr;
    if (const auto* split = dynamic_cast<const Dct3SplitRadix<T>*>(plan.get())) fields = &split->fields();
    if (const auto* split = dynamic_cast<const Dst3SplitRadix<T>*>(plan.get())) fields = &split->fields();
    if (fields != nullptr)
        return "split radix over (" + structure<T>(fields->half) + ") and (" + structure<T>(fields->quarter) + ")";
    // "unknown" makes any unrecognised executor show up as a mismatch in the expected strings.
    return "unknown";
}

// The structure of the planned DCT-III of a power of two n.
std::string dct3_of_power_of_two(std::size_t n) {
    if (n <= 64) return "kernel " + std::to_string(n);
    // For example, 256 gives split radix over (split radix over (kernel 64) and (kernel 32)) and
    // (kernel 64).
    return "split radix over (" + dct3_of_power_of_two(n / 2) + ") and (" + dct3_of_power_of_two(n / 4) + ")";
}

TYPED_TEST(Type3Planners, DecisionOrder) {
    using T = TypeParam;
    auto dct3 = [](std::size_t n) { return structure<T>(*plan_dct3<T>(n)); };
    auto dst3 = [](std::size_t n) { return structure<T>(*plan_dst3<T>(n), TransformType::Dst3); };
    // Length 1: a new executor each time, not a cached one.
    EXPECT_EQ(dct3(1), "length one");
    // Two length-one plans are distinct objects, which confirms that length one is not cached.
    EXPECT_NE(plan_dct3<T>(1)->get(), plan_dct3<T>(1)->get());
    // The DST-III of length one goes through the FFT path instead of a length-one executor.
    EXPECT_EQ(dst3(1), "FFT 1");
    // Every cached length is its kernel, the same instance for every plan; no other length is.
    const std::vector<std::size_t> cached{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                          15, 16, 18, 20, 21, 24, 26, 28, 30, 32, 35, 36, 64};
    // For every length from 2 to 200, being the kernel and sharing one instance across plans must
    // both hold exactly for the listed lengths.
    for (std::size_t n = 2; n <= 200; ++n) {
        const bool kernel = std::find(cached.begin(), cached.end(), n) != cached.end();
        EXPECT_EQ(dct3(n) == "kernel " + std::to_string(n), kernel) << n;
        EXPECT_EQ(plan_dct3<T>(n)->get() == plan_dct3<T>(n)->get(), kernel) << n;
    }
    // Only these DST-III lengths are cached kernels; for example, 6, 7 and 9 fall to the FFT.
    for (std::size_t n : {2, 3, 4, 5, 8, 16}) {
        EXPECT_EQ(dst3(n), "kernel " + std::to_string(n));
        EXPECT_EQ(plan_dst3<T>(n)->get(), plan_dst3<T>(n)->get()) << n;
    }
    // 255 = 5 * 3 * 17 peels off 5, then 3, and leaves the FFT of 17. 1000 = 5^3 * 8 takes three
    // radix-5 steps down to kernel 8. 27 uses one radix-9 step rather than three radix-3 steps.
    const std::vector<std::pair<std::size_t, std::string>> dct3_plans{
        {17, "FFT 17"},
        {37, "FFT 37"},
        {25, "radix 5 over (kernel 5)"},
        {27, "radix 9 over (kernel 3)"},
        {33, "radix 3 over (kernel 11)"},
        {40, "radix 5 over (kernel 8)"},
        {45, "radix 9 over (kernel 5)"},
        {48, "radix 3 over (kernel 16)"},
        {49, "radix 7 over (kernel 7)"},
        {54, "radix 9 over (kernel 6)"},
        {63, "radix 9 over (kernel 7)"},
        {96, "radix 3 over (kernel 32)"},
        {105, "radix 7 over (kernel 15)"},
        {255, "radix 5 over (radix 3 over (FFT 17))"},
        {1000, "radix 5 over (radix 5 over (radix 5 over (kernel 8)))"},
        {128, "split radix over (kernel 64) and (kernel 32)"},
        {256, "split radix over (split radix over (kernel 64) and (kernel 32)) and (kernel 64)"},
        {10007, "FFT 10007"},
    };
    for (const auto& [n, text] : dct3_plans) EXPECT_EQ(dct3(n), text);
    const std::vector<std::pair<std::size_t, std::string>> dst3_plans{
        {6, "FFT 6"},
        {7, "FFT 7"},
        {9, "FFT 9"},
        {15, "FFT 15"},
        {17, "FFT 17"},
        {32, "split radix over (kernel 16) and (kernel 8)"},
        {64, "split radix over (kernel 32) and (kernel 16)"},
        {128, "split radix over (kernel 64) and (kernel 32)"},
        {100, "FFT 100"},
    };
    for (const auto& [n, text] : dst3_plans) EXPECT_EQ(dst3(n), text);
    // Every power of two beyond the kernels, however long, is a split-radix
    // step over the DCT-III of its half and its quarter.
    for (std::size_t n = 128; n <= 65536; n *= 2) EXPECT_EQ(dct3(n), dct3_of_power_of_two(n)) << n;
    // From 32 upward, each DST-III power of two is one split-radix step over the planned DCT-III
    // of its half and its quarter.
    for (std::size_t n = 32; n <= 65536; n *= 2)
        EXPECT_EQ(dst3(n), "split radix over (" + dct3_of_power_of_two(n / 2) + ") and (" +
                               dct3_of_power_of_two(n / 4) + ")")
            << n;
}

// Length zero must fail with the same error from both planners and from plan_transform under every
// scaling.
TYPED_TEST(Type3Planners, ZeroLengthAndLengthOne) {
    using T = TypeParam;
    EXPECT_EQ(plan_dct3<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst3<T>(0).error(), DctError::zero_sized_dct());
    for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
        EXPECT_EQ(plan_transform<T>(TransformType::Dct3, 0, scaling).error(), DctError::zero_sized_dct());
        EXPECT_EQ(plan_transform<T>(TransformType::Dst3, 0, scaling).error(), DctError::zero_sized_dct());
    }
    // The lambda takes the vector by value, executes the length-one plan on it and returns the
    // transformed copy.
    auto run = [](TransformType kind, Scaling scaling, std::vector<T> x) {
        EXPECT_TRUE((*plan_transform<T>(kind, 1, scaling))->execute(x));
        return x;
    };
    // With no scaling the DCT-III of length one halves its input. The second element is halved
    // too, so a buffer of two is treated as two transforms.
    EXPECT_EQ(run(TransformType::Dct3, Scaling::None, {T(2), T(4)}), (std::vector<T>{T(1), T(2)}));
    // The DST-III of length one also halves: 3 becomes 1.5.
    EXPECT_EQ(run(TransformType::Dst3, Scaling::None, {T(3)}), (std::vector<T>{T(1.5)}));
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        // A length of 8 must plan successfully and report that length.
        auto plan = plan_transform<T>(kind, 8, Scaling::None);
        ASSERT_TRUE(plan);
        EXPECT_EQ((*plan)->length(), 8u);
    }
}

// (1/2 + (sqrt(2) - 1)/2) sqrt(2), each step rounded: one unit above 1.
TEST(Type3Planners, OrthonormalLengthOne) {
    std::vector<double> x{1.0};
    ASSERT_TRUE((*plan_transform<double>(TransformType::Dct3, 1, Scaling::Ortho))->execute(x));
    // This is an exact comparison, so any change in the order of the rounded steps shows up.
    EXPECT_EQ(x[0], 1.0000000000000002);
}

TYPED_TEST(Type3Planners, FailingEngine) {
    using T = TypeParam;
    {
        // The refusing engine is in force only until the closing brace, where the scope restores
        // the previous source.
        testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
        const DctError refused = DctError::cant_create_underlying_fft("the engine refused");
        // Deep in a tree too (radix 9 over the FFT of 17; radix 5 over radix 3
        // over it): the levels planned on the way are released (the sanitizer build checks).
        for (std::size_t n : {17, 153, 255}) EXPECT_EQ(plan_dct3<T>(n).error(), refused) << n;
        // These DST-III lengths are not kernels and need an FFT; 1 and 10 fall to it directly.
        for (std::size_t n : {1, 10, 100}) EXPECT_EQ(plan_dst3<T>(n).error(), refused) << n;
        // With orthonormal scaling, plan_transform passes the planner's error through unchanged.
        EXPECT_EQ(plan_transform<T>(TransformType::Dst3, 100, Scaling::Ortho).error(), refused);
        // Lengths that need no FFT plan as before.
        for (std::size_t n : {3, 1000, 1024}) EXPECT_TRUE(plan_dct3<T>(n)) << n;
        // 5 and 16 are DST-III kernels, and 2048 splits into DCT-III powers of two, so no FFT is
        // requested.
        for (std::size_t n : {5, 16, 2048}) EXPECT_TRUE(plan_dst3<T>(n)) << n;
    }
    // The mismatched engine lets planning succeed, so its failure can only appear at execution.
    testing::ScopedFftSource<T> scope(&testing::mismatched_engine<T>);
    for (TransformType kind : {TransformType::Dct3, TransformType::Dst3}) {
        auto plan = plan_transform<T>(kind, 17, Scaling::Ortho);
        ASSERT_TRUE(plan);
        // 34 values hold two consecutive transforms of length 17.
        std::vector<T> data(34, T(1));
        const auto status = (*plan)->execute(data);
        // The engine's error surfaces as the execute status, carrying the message below verbatim.
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().message(),
                  "Underlying fft error Size 17 is assumed to be multiplier of 3 to execute many DFT, but it wasn't");
    }
}

}  // namespace
}  // namespace velta
