// plan_dct2, plan_dst2 and plan_transform: every length of the sweep against
// the long double reference, the structure of the plans, and their error paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fft_adapter.hpp"
#include "identity.hpp"
#include "planners.hpp"
#include "planned_sweep.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type2/dct_fft.hpp"
#include "type2/dst_fft.hpp"
#include "type2/dst_radix3.hpp"
#include "failing_engine.hpp"
#include "type2/mixed_radix11.hpp"
#include "type2/mixed_radix2.hpp"
#include "type2/mixed_radix3q.hpp"
#include "type2/mixed_radix5.hpp"
#include "type2/mixed_radix6.hpp"
#include "type2/mixed_radix7.hpp"
#include "type2/mixed_radix9.hpp"
#include "type2/mixed_radix13.hpp"
#include "type2/split_radix.hpp"

namespace velta {
namespace {

using reference::Real;

// Whether the DCT-II plan of n has a mixed radix 2 or 6 level (DST-II plans
// never have one: their DCT-II halves and quarters are powers of two). Their odd outputs come from a running recurrence
// X[j] = U[k] - X[j'], which sums the inner executor's errors along the whole
// block: the error grows with sqrt(N) there.
bool has_recurrence_level(std::size_t n) {
    // Lengths whose DCT-II plan is a shared kernel, the same list DecisionOrder checks; reaching
    // one of these, or a power of two, ends the walk with no recurrence level found.
    const std::vector<std::size_t> cached{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18, 19, 20,
                                          21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 35, 36, 37, 42, 48, 49, 64, 81,
                                          128, 216, 243, 256, 512};
    // Walks down the plan as the planner splits it, one odd radix a pass, until n is 1, a cached
    // length or a power of two.
    while (n > 1 && std::find(cached.begin(), cached.end(), n) == cached.end() && !std::has_single_bit(n)) {
        // Any multiple of 6 still standing here gets a mixed radix 6 level: 54 is neither cached
        // nor a power of two, so it returns true at once, and DecisionOrder expects
        // Dct2MixedRadix6 at 54.
        if (n % 6 == 0) return true;
        std::size_t divisor = 0;
        // Tries 9 before 3, so that 45 loses 9 first and leaves 5, as the radix 9 level
        // DecisionOrder expects at 45.
        for (std::size_t p : {9, 3, 5, 7, 11, 13}) {
            if (n % p == 0) {
                divisor = p;
                break;
            }
        }
        // Strips the radix and looks at what remains, as the inner plan of that level would.
        if (divisor != 0) {
            n /= divisor;
            continue;
        }
        // No small odd factor is left: an even n with fewer than five trailing zeros, or below
        // 1000, counts as a radix 2 level. For 34, countr_zero is 1, so true; for 1184 = 32 * 37
        // it is 5 and n is at least 1000, so false. An odd n such as 41 is false.
        return n % 2 == 0 && (std::countr_zero(n) < 5 || n < 1000);
    }
    // Reached 1, a cached kernel or a power of two without meeting a recurrence level.
    return false;
}

// Inputs exactly representable in single precision, so one reference serves both precisions.
TEST(PlannedType2, EveryLengthAgainstTheReference) {
    // Largest error per kind, precision and band, keyed by a label, only printed at the end and
    // never asserted.
    std::map<std::string, testing::Worst> worst;
    for (TransformType kind : {TransformType::Dct2, TransformType::Dst2}) {
        const std::string kind_name = kind == TransformType::Dct2 ? "DCT-II" : "DST-II";
        for (std::size_t n : testing::sweep_lengths()) {
            // Seeded by n, so each length draws its own input.
            const auto input = testing::sample_input<float>(n, static_cast<std::uint32_t>(n));
            const auto outputs = testing::compared_outputs(n);
            // Computed once per kind and length and shared by the three scalings and both
            // precisions.
            const auto sums = testing::reference_sums(kind, input, outputs);
            for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
                SCOPED_TRACE(kind_name + " N=" + std::to_string(n) + " scaling " +
                             std::to_string(static_cast<int>(scaling)));
                const auto& expected = sums.by_scaling[static_cast<int>(scaling)];
                const double error_double = testing::planned_error<double>(kind, scaling, input, outputs, expected);
                const double error_float = testing::planned_error<float>(kind, scaling, input, outputs, expected);
                // Up to 4096: 1e-14 and 2e-6, or that times sqrt(N)/2 over a recurrence level.
                const bool recurrence = kind == TransformType::Dct2 && has_recurrence_level(n);
                // With a recurrence level at N = 54, growth is sqrt(54) / 2, about 3.67, so the
                // double bound is about 3.67e-14 and the single one about 7.3e-6.
                const double growth = recurrence ? std::sqrt(static_cast<double>(n)) / 2 : 1;
                // Lengths beyond 4096 are allowed twice the error.
                const double above = n <= 4096 ? 1 : 2;
                EXPECT_LT(error_double, 1e-14 * growth * above);
                EXPECT_LT(error_float, 2e-6 * growth * above);
                for (auto [precision, error] : {std::pair{"double", error_double}, std::pair{"single", error_float}}) {
                    // A key reads like "DCT-II double, N > 4096, mixed radix 2 or 6 level"; each
                    // band keeps its own worst case.
                    testing::Worst& w = worst[kind_name + " " + precision + (n <= 4096 ? "" : ", N > 4096") +
                                     (recurrence ? ", mixed radix 2 or 6 level" : "")];
                    // Keeps the largest error seen in this band and the length that gave it.
                    if (error > w.error) w = {error, n};
                }
            }
        }
    }
    for (const auto& [name, w] : worst) std::cout << "worst " << name << ": " << w.error << " at N=" << w.n << "\n";
}

// Looks only at the type of the top executor a handle holds, not at the levels beneath it.
template <class Executor, class T>
bool is(const ExecutorHandle<T>& handle) {
    return dynamic_cast<const Executor*>(handle.get()) != nullptr;
}

template <class T>
class Planners : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Planners, Precisions);

TYPED_TEST(Planners, ScratchLengthsShowTheStructure) {
    using T = TypeParam;
    // Pairs of a length and the scratch length its plan reports; a change in the tree the planner
    // builds for a length shows up as a changed value.
    const std::vector<std::pair<std::size_t, std::size_t>> dct2{
        {1024, 1024}, {2048, 3072}, {4096, 7168}, {405, 450}, {162, 189}};
    for (auto [n, scratch] : dct2) {
        auto plan = plan_dct2<T>(n);
        ASSERT_TRUE(plan);
        EXPECT_EQ((*plan)->scratch_length(), scratch) << n;
    }
    const std::vector<std::pair<std::size_t, std::size_t>> dst2{{32, 32}, {64, 96}, {12, 24}, {15, 30},
                                                                {18, 36}, {21, 42}, {24, 48}};
    for (auto [n, scratch] : dst2) {
        auto plan = plan_dst2<T>(n);
        ASSERT_TRUE(plan);
        EXPECT_EQ((*plan)->scratch_length(), scratch) << n;
    }
}

TYPED_TEST(Planners, DecisionOrder) {
    using T = TypeParam;
    // Each check below names the executor chosen at the top level for that length.
    auto dct2 = [](std::size_t n) { return *plan_dct2<T>(n); };
    EXPECT_TRUE((is<Identity<T>>(dct2(1))));
    EXPECT_TRUE((is<Dct2SplitRadix<T>>(dct2(1024))));
    EXPECT_TRUE((is<Dct2SplitRadix<T>>(dct2(65536))));
    EXPECT_TRUE((is<Dct2MixedRadix7<T>>(dct2(28))));
    EXPECT_TRUE((is<Dct2MixedRadix3q<T>>(dct2(33))));
    EXPECT_TRUE((is<Dct2MixedRadix2<T>>(dct2(34))));
    EXPECT_TRUE((is<Dct2MixedRadix2<T>>(dct2(38))));
    EXPECT_TRUE((is<Dct2MixedRadix5<T>>(dct2(40))));
    EXPECT_TRUE((is<Dct2ViaFft<T>>(dct2(41))));
    EXPECT_TRUE((is<Dct2MixedRadix11<T>>(dct2(44))));
    EXPECT_TRUE((is<Dct2MixedRadix9<T>>(dct2(45))));
    EXPECT_TRUE((is<Dct2MixedRadix13<T>>(dct2(52))));
    EXPECT_TRUE((is<Dct2MixedRadix6<T>>(dct2(54))));
    EXPECT_TRUE((is<Dct2MixedRadix6<T>>(dct2(108))));
    EXPECT_TRUE((is<Dct2MixedRadix7<T>>(dct2(56))));
    EXPECT_TRUE((is<Dct2MixedRadix11<T>>(dct2(319))));
    EXPECT_TRUE((is<Dct2MixedRadix5<T>>(dct2(1000))));
    EXPECT_TRUE((is<Dct2ViaFft<T>>(dct2(1184))));
    EXPECT_TRUE((is<Dct2ViaFft<T>>(dct2(1021))));
    // Recurrence chains of up to 32 values stay; longer ones go to the FFT,
    // also below an odd radix.
    EXPECT_TRUE((is<Dct2MixedRadix6<T>>(dct2(6 * 32))));
    EXPECT_TRUE((is<Dct2MixedRadix2<T>>(dct2(2 * 31))));
    for (std::size_t n : {6 * 33, 2 * 34, 992, 1072, 2 * 1021, 6 * 1019, 2 * 1031, 6 * 1031, 16 * 4099, 60000, 2 * 65537})
        EXPECT_TRUE((is<Dct2ViaFft<T>>(dct2(n)))) << n;
    EXPECT_TRUE((is<Dct2MixedRadix5<T>>(dct2(5 * 34))));  // over mixed radix 2 of 34
    EXPECT_TRUE((is<Dct2MixedRadix5<T>>(dct2(10 * 1031))));
    // Every cached length is a shared kernel: two plans hold one instance.
    for (std::size_t n = 2; n <= 600; ++n) {
        const std::vector<std::size_t> cached{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,
                                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30,  31,  32,
                                              35, 36, 37, 42, 48, 49, 64, 81, 128, 216, 243, 256, 512};
        const bool expected = std::find(cached.begin(), cached.end(), n) != cached.end();
        EXPECT_EQ(dct2(n).get() == dct2(n).get(), expected) << n;
    }

    auto dst2 = [](std::size_t n) { return *plan_dst2<T>(n); };
    EXPECT_TRUE((is<Dst2ViaFft<T>>(dst2(1))));
    for (std::size_t n : {12, 15, 18, 21, 24}) EXPECT_TRUE((is<Dst2Radix3<T>>(dst2(n)))) << n;
    for (std::size_t n : {10, 11, 20, 27, 30, 33, 100}) EXPECT_TRUE((is<Dst2ViaFft<T>>(dst2(n)))) << n;
    for (std::size_t n : {32, 64, 4096}) EXPECT_TRUE((is<Dst2SplitRadix<T>>(dst2(n)))) << n;
    // DST-II kernels are not shared.
    EXPECT_NE(dst2(7).get(), dst2(7).get());
}

TYPED_TEST(Planners, ZeroLengthAndTheTypedFactory) {
    using T = TypeParam;
    // A zero length gives zero_sized_dct from both planners and under every scaling.
    EXPECT_EQ(plan_dct2<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst2<T>(0).error(), DctError::zero_sized_dct());
    for (Scaling scaling : {Scaling::None, Scaling::Scale, Scaling::Ortho}) {
        EXPECT_EQ(plan_transform<T>(TransformType::Dct2, 0, scaling).error(), DctError::zero_sized_dct());
        EXPECT_EQ(plan_transform<T>(TransformType::Dst2, 0, scaling).error(), DctError::zero_sized_dct());
    }
    auto identity = plan_transform<T>(TransformType::Dct2, 1, Scaling::None);
    ASSERT_TRUE(identity);
    EXPECT_TRUE((is<Identity<T>>(*identity)));
    std::vector<T> one{T(1)};
    ASSERT_TRUE((*plan_transform<T>(TransformType::Dct2, 1, Scaling::Scale))->execute(one));
    // At length 1 the Scale scaling multiplies the one sample by sqrt(2), so 1 becomes sqrt(2)
    // rounded to T, compared exactly.
    EXPECT_EQ(one[0], static_cast<T>(std::sqrt(2.0)));
    // Every kind has its planner: none is refused.
    for (int k = 0; k < 16; ++k) {
        auto plan = plan_transform<T>(static_cast<TransformType>(k), 8, Scaling::None);
        ASSERT_TRUE(plan) << "kind " << k << ": " << plan.error().message();
        EXPECT_EQ((*plan)->length(), 8u);
    }
}

// Executors are immutable: threads sharing one plan, each with its own
// buffers and scratch, get the single-threaded results.
TYPED_TEST(Planners, OnePlanRunsOnManyThreadsAtOnce) {
    using T = TypeParam;
    for (auto [kind, n] : std::vector<std::pair<TransformType, std::size_t>>{
             {TransformType::Dct2, 1000}, {TransformType::Dct2, 2048}, {TransformType::Dct2, 1072},
             {TransformType::Dst2, 1000}, {TransformType::Dst2, 64}, {TransformType::Dct3, 1000},
             {TransformType::Dct3, 2048}, {TransformType::Dst3, 1024}, {TransformType::Dst3, 100},
             {TransformType::Dct4, 1000}, {TransformType::Dct4, 92},   {TransformType::Dct4, 1021},
             {TransformType::Dst4, 646}}) {
        auto plan = *plan_transform<T>(kind, n, Scaling::Ortho);
        // 4n samples run as four consecutive blocks of n in one call.
        const auto input = testing::sample_input<T>(4 * n, 3);
        std::vector<T> expected = input;
        // The single-threaded result every thread must reproduce.
        ASSERT_TRUE(plan->execute(expected));
        std::vector<std::vector<T>> results(8, input);
        std::vector<std::thread> threads;
        for (auto& result : results) {
            // Each thread runs the shared plan 20 times on fresh copies and keeps only the last
            // result; a failed call leaves the input in place, which then differs from expected.
            threads.emplace_back([&plan, &result] {
                for (int repeat = 0; repeat < 20; ++repeat) {
                    std::vector<T> data = result;
                    if (!plan->execute(data)) return;
                    if (repeat == 19) result = data;
                }
            });
        }
        for (auto& thread : threads) thread.join();
        // Exact equality: sharing the plan across threads must not change a single bit.
        for (const auto& result : results) EXPECT_EQ(result, expected) << n;
    }
}

TYPED_TEST(Planners, FailingEngine) {
    using T = TypeParam;
    {
        // The refusing engine stands in as the FFT source for the rest of this block.
        testing::ScopedFftSource<T> scope(&testing::refusing_engine<T>);
        const DctError refused = DctError::cant_create_underlying_fft("the engine refused");
        // 41 has no radix the planner splits off, so its plan is the FFT route, which the engine
        // refuses.
        auto failed = plan_dct2<T>(41);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(), refused);
        EXPECT_EQ(failed.error().message(), "the engine refused");
        // Deep in a tree: radix 3 over radix 5 over the FFT of 41; the levels
        // planned on the way are released (the sanitizer build checks).
        for (std::size_t n : {3 * 5 * 41, 1072, 2 * 1021, 1184}) EXPECT_EQ(plan_dct2<T>(n).error(), refused) << n;
        // Lengths whose DST-II plan goes through the FFT, as DecisionOrder shows for 1, 10, 27 and
        // 30.
        for (std::size_t n : {1, 10, 27, 30}) EXPECT_EQ(plan_dst2<T>(n).error(), refused) << n;
        EXPECT_EQ(plan_transform<T>(TransformType::Dst2, 100, Scaling::Ortho).error(), refused);
        // Lengths that need no FFT plan as before.
        EXPECT_TRUE(plan_dct2<T>(1000));
        EXPECT_TRUE(plan_dst2<T>(24));
    }
    {
        // The mismatched engine lets the plan be made, then fails when it is run.
        testing::ScopedFftSource<T> scope(&testing::mismatched_engine<T>);
        auto dct = plan_dct2<T>(41);
        ASSERT_TRUE(dct);
        // Two blocks of 41; the error comes from the first.
        std::vector<T> data(82, T(1));
        const std::vector<T> before = data;
        EXPECT_EQ((*dct)->execute(data).error(),
                  DctError::fft_error("Size 41 is assumed to be multiplier of 3 to execute many DFT, but it wasn't"));
        // The first block failed, so nothing after it was touched.
        EXPECT_TRUE(std::equal(before.begin() + 41, before.end(), data.begin() + 41));
        auto dst = plan_dst2<T>(10);
        ASSERT_TRUE(dst);
        std::vector<T> output(10);
        // Out of place from the first ten unchanged samples into a separate output.
        const auto error = (*dst)->execute_out_of_place(std::span<const T>(before).first(10), output).error();
        EXPECT_EQ(error, DctError::fft_error("Size 10 is assumed to be multiplier of 3 to execute many DFT, but it wasn't"));
        // message() of an FFT error adds the "Underlying fft error " prefix to the engine's text,
        // whereas the refusal above is reported as the engine's text alone.
        EXPECT_EQ(error.message(),
                  "Underlying fft error Size 10 is assumed to be multiplier of 3 to execute many DFT, but it wasn't");
    }
}

}  // namespace
}  // namespace velta
