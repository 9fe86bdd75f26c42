// Batches run several blocks per vector lane and hand composite executors'
// inner executors whole groups of blocks; every block must still come out
// with the bits it has alone. Each planned kind and length runs here as one
// batch long enough to fill the widest lanes and to cross a group boundary,
// against one call per block; kernels also at a stride; and the composites'
// group path against their block-by-block path over the same inner executors.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dct2_cache.hpp"
#include "kernels/dct3_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "planners.hpp"
#include "slow_tests.hpp"
#include "strided_blocks.hpp"
#include "test_executors.hpp"
#include "type1/split_radix.hpp"
#include "type2/mixed_radix13.hpp"
#include "type2/mixed_radix2.hpp"
#include "type2/mixed_radix3q.hpp"
#include "type2/mixed_radix6.hpp"
#include "type2/split_radix.hpp"
#include "type3/mixed_radix3.hpp"
#include "type3/mixed_radix9.hpp"
#include "type3/split_radix.hpp"
#include "type4/dst.hpp"
#include "type4/odd_radix.hpp"
#include "type4/radix2.hpp"

namespace velta {
namespace {

using testing::random_values;

template <class T>
bool same_bits(std::span<const T> a, std::span<const T> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// More blocks than the scaling wrapper's group of 64 and every vector's
// lanes, and where a composite's group is shorter, than one group and a few.
template <class T>
std::size_t batch_blocks(std::size_t n) {
    const std::size_t group = blocks_per_group<T>(n);
    return group < 64 ? group + 3 : 67;
}

// Each block alone, out of place.
template <class T>
std::vector<T> one_block_at_a_time(const DctExecutor<T>& executor, const std::vector<T>& input) {
    const std::size_t n = executor.length();
    std::vector<T> output(input.size());
    std::vector<T> scratch(executor.scratch_length());
    for (std::size_t start = 0; start < input.size(); start += n) {
        const auto status = executor.execute_out_of_place_with_scratch(std::span<const T>(input).subspan(start, n),
                                                                       std::span<T>(output).subspan(start, n), scratch);
        EXPECT_TRUE(status) << status.error().diagnostic();
    }
    return output;
}

// One batch out of place and in place against one call per block.
template <class T>
void expect_batch_bits(const DctExecutor<T>& executor, const std::string& name) {
    const std::size_t n = executor.length();
    const auto input = random_values<T>(batch_blocks<T>(n) * n, static_cast<unsigned>(n));
    const auto expected = one_block_at_a_time(executor, input);
    std::vector<T> scratch(executor.scratch_length());
    std::vector<T> output(input.size());
    ASSERT_TRUE(executor.execute_out_of_place_with_scratch(input, output, scratch));
    EXPECT_TRUE(same_bits<T>(output, expected)) << name << " out of place";
    auto data = input;
    ASSERT_TRUE(executor.execute_with_scratch(data, scratch));
    EXPECT_TRUE(same_bits<T>(data, expected)) << name << " in place";
}

// Blocks with gaps of 3 samples between them, transformed where they lie; the gaps keep their values.
template <class T>
void expect_strided_bits(const StridedBlocks<T>& strided, const DctExecutor<T>& executor, const std::string& name) {
    const std::size_t n = executor.length();
    const std::size_t stride = n + 3;
    const std::size_t count = batch_blocks<T>(n);
    const auto spread = random_values<T>(count * stride, static_cast<unsigned>(n) + 1);
    auto data = spread;
    std::vector<T> scratch(executor.scratch_length());
    strided.transform_strided(data.data(), count, stride, scratch.data());
    std::vector<T> expected = spread;
    std::vector<T> block(n);
    for (std::size_t b = 0; b < count; ++b) {
        ASSERT_TRUE(executor.execute_out_of_place_with_scratch(std::span<const T>(spread).subspan(b * stride, n), block,
                                                               scratch));
        std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(b * stride));
    }
    EXPECT_TRUE(same_bits<T>(data, expected)) << name << " at a stride";
}

const TransformType batched_kinds[] = {TransformType::Dct1, TransformType::Dct2, TransformType::Dct3,
                                       TransformType::Dct4, TransformType::Dst2, TransformType::Dst3,
                                       TransformType::Dst4, TransformType::Dct7, TransformType::Dst7};

// Every kernel length (under the sanitizers those to 16, then a sample),
// then composites of one and of several levels.
std::vector<std::size_t> batched_lengths() {
    std::vector<std::size_t> lengths;
    const bool every = testing::slow_tests_enabled();
    for (std::size_t n = 2; n <= 64; ++n)
        if (every || n <= 16 || n % 3 == 0 || n == 25 || n == 32 || n == 49 || n == 64) lengths.push_back(n);
    for (std::size_t n : {81, 100, 128, 216, 243, 256, 512, 1024, 2048}) lengths.push_back(n);
    return lengths;
}

template <class T>
class BatchLanes : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(BatchLanes, Precisions);

TYPED_TEST(BatchLanes, BatchesGiveEachBlockItsOwnBits) {
    using T = TypeParam;
    for (TransformType kind : batched_kinds) {
        for (std::size_t n : batched_lengths()) {
            const std::string name = testing::kind_name(kind) + " " + std::to_string(n);
            auto plan = plan_transform<T>(kind, n, Scaling::None);
            ASSERT_TRUE(plan) << name;
            expect_batch_bits<T>(**plan, name);
            if (const auto* strided = strided_blocks(**plan)) expect_strided_bits<T>(*strided, **plan, name);
        }
    }
}

TYPED_TEST(BatchLanes, ScaledBatchesGiveEachBlockItsOwnBits) {
    using T = TypeParam;
    for (TransformType kind : batched_kinds) {
        for (std::size_t n : {8, 64, 1024}) {
            auto plan = plan_transform<T>(kind, n, Scaling::Ortho);
            ASSERT_TRUE(plan);
            expect_batch_bits<T>(**plan, testing::kind_name(kind) + " " + std::to_string(n) + " ortho");
        }
    }
}

// The wide (AVX2) and baseline copies of every kernel's vector loop give the
// same bits, run side by side on the same blocks; a plan's results may not
// depend on the processor it runs on.
TYPED_TEST(BatchLanes, KernelCopiesAgreeBitForBit) {
    using T = TypeParam;
    if (!testing::wide_copy_runs_here()) GTEST_SKIP() << "the wide copy does not run on this processor";
    for (TransformType kind : batched_kinds) {
        for (std::size_t n : batched_lengths()) {
            auto plan = plan_transform<T>(kind, n, Scaling::None);
            ASSERT_TRUE(plan);
            const auto* copies = dynamic_cast<const KernelCopies<T>*>(plan->get());
            if (copies == nullptr) continue;
            const std::size_t stride = n + 3;
            const std::size_t count = 2 * lanes::count<T, 32> + 3;
            const auto spread = random_values<T>(count * stride, static_cast<unsigned>(n) + 2);
            std::vector<T> scratch((*plan)->scratch_length());
            auto wide = spread;
            copies->transform_strided_in_copy(true, wide.data(), count, stride, scratch.data());
            auto baseline = spread;
            copies->transform_strided_in_copy(false, baseline.data(), count, stride, scratch.data());
            EXPECT_TRUE(same_bits<T>(wide, baseline)) << testing::kind_name(kind) << " " << n;
        }
    }
}

// Forwards to an executor but hides that it cannot fail, so a composite over
// it runs block by block.
template <class T>
class Opaque final : public DctExecutor<T> {
public:
    explicit Opaque(ExecutorHandle<T> inner) : inner_(std::move(inner)) {}
    Status execute(std::span<T> data) const override { return inner_->execute(data); }
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        return inner_->execute_with_scratch(data, scratch);
    }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        return inner_->execute_out_of_place(input, output);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        return inner_->execute_out_of_place_with_scratch(input, output, scratch);
    }
    std::size_t length() const override { return inner_->length(); }
    std::size_t scratch_length() const override { return inner_->scratch_length(); }

private:
    ExecutorHandle<T> inner_;
};

template <class T>
ExecutorHandle<T> opaque(Result<ExecutorHandle<T>> inner) {
    EXPECT_TRUE(inner);
    return std::make_shared<const Opaque<T>>(*inner);
}

template <class T>
ExecutorHandle<T> planned(Result<ExecutorHandle<T>> executor) {
    EXPECT_TRUE(executor);
    return *executor;
}

// Each composite built twice over the same planned inner executors: once as
// they are, taking the group path, and once behind Opaque, block by block.
TYPED_TEST(BatchLanes, GroupsGiveTheBitsOfBlockByBlock) {
    using T = TypeParam;
    struct Case {
        std::string name;
        ExecutorHandle<T> grouped;
        ExecutorHandle<T> single;
    };
    std::vector<Case> cases;
    // `build(wrap)` makes the composite over its inner executors, each passed through `wrap`.
    auto add = [&cases](std::string name, auto build) {
        auto grouped = build([](auto handle) { return planned(std::move(handle)); });
        auto single = build([](auto handle) { return opaque(std::move(handle)); });
        ASSERT_TRUE(grouped && single) << name;
        // The planned inners cannot fail, so the composite takes its group path.
        if (const auto* strided = dynamic_cast<const StridedBlocks<T>*>(grouped->get())) {
            EXPECT_TRUE(strided->runs_strided()) << name;
        }
        cases.push_back({std::move(name), *grouped, *single});
    };
    for (std::size_t n : {16, 64, 1024}) {
        const std::string length = " " + std::to_string(n);
        auto split = [n](auto plan, auto create) {
            return [n, plan, create](auto wrap) { return create(n, wrap(plan(n / 2)), wrap(plan(n / 4))); };
        };
        add("Dct2SplitRadix" + length, split(plan_dct2<T>, Dct2SplitRadix<T>::create));
        add("Dst2SplitRadix" + length, split(plan_dct2<T>, Dst2SplitRadix<T>::create));
        add("Dct3SplitRadix" + length, split(plan_dct3<T>, Dct3SplitRadix<T>::create));
        add("Dst3SplitRadix" + length, split(plan_dct3<T>, Dst3SplitRadix<T>::create));
        auto radix2 = [n](auto create) { return [n, create](auto wrap) { return create(n, wrap(plan_dct2<T>(n / 2))); }; };
        add("Dct4Radix2" + length, radix2(Dct4Radix2<T>::create));
        add("Dct4MixedRadix2" + length, radix2(Dct4MixedRadix2<T>::create));
        add("Dst4ViaDct4" + length,
            [n](auto wrap) { return make_executor<Dst4ViaDct4<T>>(wrap(plan_dct4<T>(n))); });
    }
    // Radix r over a planned DCT-II of m points, m = 1 among them.
    auto over_dct2 = [&add](std::string name, auto create, std::size_t r, std::size_t m) {
        add(name + " " + std::to_string(r * m), [=](auto wrap) { return create(r * m, wrap(plan_dct2<T>(m))); });
    };
    for (std::size_t m : {1, 23, 64}) {
        over_dct2("Dct2MixedRadix2", Dct2MixedRadix2<T>::create, 2, m);
        over_dct2("Dct2MixedRadix6", Dct2MixedRadix6<T>::create, 6, m);
        over_dct2("Dct2MixedRadix3q", Dct2MixedRadix3q<T>::create, 3, m);
        over_dct2("Dct2MixedRadix13", Dct2MixedRadix13<T>::create, 13, m);
        for (std::size_t p : {3, 13}) {
            add("Dct4OddRadix " + std::to_string(p * m), [=](auto wrap) {
                auto inner = wrap(plan_dct4<T>(m));
                return p == 3 ? Dct4Radix3<T>::create(3 * m, inner) : Dct4Radix13<T>::create(13 * m, inner);
            });
        }
    }
    // (A DCT-III of 23 points goes to the FFT, one of 13 is a kernel.)
    for (std::size_t m : {1, 13, 64}) {
        add("Dct3MixedRadix3 " + std::to_string(3 * m),
            [=](auto wrap) { return Dct3MixedRadix3<T>::create(wrap(plan_dct3<T>(m))); });
        add("Dct3MixedRadix9 " + std::to_string(9 * m),
            [=](auto wrap) { return Dct3MixedRadix9<T>::create(wrap(plan_dct3<T>(m))); });
    }
    for (std::size_t n : {33, 129}) {
        add("Dct1SplitRadix " + std::to_string(n),
            [n](auto wrap) { return Dct1SplitRadix<T>::create(n, wrap(plan_dct1<T>(n / 2 + 1)), wrap(plan_dct3<T>(n / 2))); });
    }
    for (const Case& c : cases) {
        const std::size_t n = c.grouped->length();
        const auto input = random_values<T>(batch_blocks<T>(n) * n, 5);
        std::vector<T> scratch(std::max(c.grouped->scratch_length(), c.single->scratch_length()));
        std::vector<T> grouped(input.size());
        std::vector<T> single(input.size());
        ASSERT_TRUE(c.grouped->execute_out_of_place_with_scratch(input, grouped, scratch));
        ASSERT_TRUE(c.single->execute_out_of_place_with_scratch(input, single, scratch));
        EXPECT_TRUE(same_bits<T>(grouped, single)) << c.name << " out of place";
        auto data = input;
        ASSERT_TRUE(c.grouped->execute_with_scratch(data, scratch));
        EXPECT_TRUE(same_bits<T>(data, single)) << c.name << " in place";
    }
}

}  // namespace
}  // namespace velta
