// The memory of tables and scratch: aligned to a line, kept by each thread
// between calls, never handed to two users at once, and never read before it
// is written. (That a loop of calls then touches no fresh page is shown by
// bench/bench_page_faults.)
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "batch.hpp"
#include "memory.hpp"
#include "planners.hpp"
#include "run_together.hpp"
#include "test_executors.hpp"
#include "two_dims.hpp"

namespace velta {
namespace {

using Probe = testing::ProbeExecutor<double>;

bool on_a_line(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % block_alignment == 0; }

bool overlap(const double* a, std::size_t a_size, const double* b, std::size_t b_size) {
    return a < b + b_size && b < a + a_size;
}

TEST(Memory, TablesStartOnALine) {
    for (std::size_t count : {1, 3, 100, 1000, 100000}) {
        const Table<double> doubles(count);
        const Table<Complex<float>> pairs(count);
        EXPECT_TRUE(on_a_line(doubles.data()) && on_a_line(pairs.data())) << count;
    }
}

// Between two calls, a block of the scratch's size that stays alive takes
// whatever the C library freed; the second call still gets its first scratch.
TEST(Memory, ALoopOfCallsReusesItsScratch) {
    release_cached_blocks();  // blocks of the tests before would crowd the scratch out
    const std::size_t scratch = 3000;  // 24 000 bytes
    const Probe probe(4, scratch);
    std::vector<double> data(4);
    ASSERT_TRUE(probe.execute(data));
    const auto taker = std::make_unique<double[]>(scratch);
    ASSERT_TRUE(probe.execute(data));
    ASSERT_EQ(probe.visits.size(), 2u);
    EXPECT_EQ(probe.visits[1].scratch, probe.visits[0].scratch);
    EXPECT_FALSE(overlap(taker.get(), scratch, probe.visits[0].scratch, scratch));
}

// A cache full of blocks that earlier calls left gives way to a loop of
// another size within a few calls: the loop's block then comes back each
// call, although what the C library frees is taken by others meanwhile.
TEST(Memory, BlocksOfEarlierCallsGiveWay) {
    release_cached_blocks();
    constexpr std::size_t earlier_size = max_cached_bytes / 4;
    std::vector<void*> earlier;
    for (int i = 0; i < 4; ++i) earlier.push_back(acquire_block(earlier_size));
    for (void* block : earlier) release_block(block, earlier_size);

    constexpr std::size_t size = std::size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> takers;
    void* previous = nullptr;
    int first_reuse = -1;
    for (int call = 0; call < 64 && first_reuse < 0; ++call) {
        void* block = acquire_block(size);
        ASSERT_NE(block, nullptr);
        if (block == previous) first_reuse = call;
        release_block(block, size);
        takers.push_back(std::make_unique_for_overwrite<char[]>(size));
        previous = block;
    }
    EXPECT_GE(first_reuse, 1);
    EXPECT_LE(first_reuse, 24) << "the earlier blocks never gave way";
    release_cached_blocks();
}

// The outer executor's block runs an inner executor's allocating operation:
// the inner call must not be handed the scratch the outer one is using.
class Nesting final : public BatchExecutor<Nesting, double> {
public:
    explicit Nesting(const Probe& inner) : inner_(inner) {}
    std::size_t length() const override { return inner_.length(); }
    std::size_t scratch_length() const override { return inner_.scratch_length(); }
    Status transform_block(std::span<const double> input, std::span<double> output,
                           std::span<double> scratch) const {
        outer_scratch = scratch.data();
        std::copy(input.begin(), input.end(), output.begin());
        return inner_.execute(output);
    }
    mutable const double* outer_scratch = nullptr;

private:
    const Probe& inner_;
};

TEST(Memory, NestedCallsGetScratchOfTheirOwn) {
    const std::size_t scratch = 2000;
    const Probe inner(4, scratch);
    const Nesting outer(inner);
    std::vector<double> data(4);
    for (int call = 0; call < 3; ++call) {
        ASSERT_TRUE(outer.execute(data));
        EXPECT_FALSE(overlap(outer.outer_scratch, scratch, inner.visits.back().scratch, scratch)) << call;
    }
}

// Threads running at once each write their number over their whole scratch,
// again and again, and find it unchanged each time.
class Marking final : public BatchExecutor<Marking, double> {
public:
    std::size_t length() const override { return 1; }
    std::size_t scratch_length() const override { return 4096; }
    Status transform_block(std::span<const double> input, std::span<double> output,
                           std::span<double> scratch) const {
        bool intact = true;
        for (int pass = 0; pass < 8; ++pass) {
            std::fill(scratch.begin(), scratch.end(), input[0] + pass);
            intact = intact && std::all_of(scratch.begin(), scratch.end(), [&](double v) { return v == input[0] + pass; });
        }
        output[0] = intact ? input[0] : -1;
        return {};
    }
};

TEST(Memory, ThreadsNeverShareScratch) {
    const Marking marking;
    constexpr std::size_t threads = 4;
    std::vector<std::vector<double>> marks(threads);
    testing::run_together(threads, [&](std::size_t i) {
        for (int call = 0; call < 8; ++call) {
            std::vector<double> data{static_cast<double>(i)};
            if (!marking.execute(data)) data[0] = -2;
            marks[i].push_back(data[0]);
        }
    });
    for (std::size_t i = 0; i < threads; ++i)
        EXPECT_EQ(marks[i], std::vector<double>(8, static_cast<double>(i))) << "thread " << i;
}

// Lengths that reach every composite and FFT-based executor of each kind,
// and kernels that report a scratch they do not use.
struct KindLengths {
    TransformType kind;
    std::vector<std::size_t> lengths;
};
const KindLengths reaching_every_executor[] = {
    {TransformType::Dct2, {27, 34, 54, 45, 33, 40, 56, 44, 52, 243, 1024, 41, 1072}},
    {TransformType::Dst2, {7, 12, 32, 10}},
    {TransformType::Dct3, {12, 81, 56, 100, 33, 128, 17}},
    {TransformType::Dst3, {32, 7}},
    {TransformType::Dct4, {64, 46, 45, 21, 23, 92}},
    {TransformType::Dst4, {64, 23}},
    {TransformType::Dct1, {5, 10, 33}},
    {TransformType::Dst1, {8, 15}},
    {TransformType::Dct5, {8, 15}},
    {TransformType::Dst5, {8, 15}},
    {TransformType::Dct6, {8, 15}},
    {TransformType::Dst6, {8, 15}},
    {TransformType::Dct7, {4, 10, 16}},
    {TransformType::Dst7, {4, 10, 16}},
    {TransformType::Dct8, {8, 15}},
    {TransformType::Dst8, {8, 15}},
};

template <class T>
std::vector<std::uint64_t> bits_of(const std::vector<T>& values) {
    std::vector<std::uint64_t> bits;
    for (T v : values) {
        if constexpr (sizeof(T) == 8) bits.push_back(std::bit_cast<std::uint64_t>(v));
        else bits.push_back(std::bit_cast<std::uint32_t>(v));
    }
    return bits;
}

// The allocating operations lend a scratch that holds what its last user
// left: no executor may read a scratch element before writing it. A scratch
// full of NaN gives the bits of a zeroed one, in place and out of place, over
// two blocks (a block must not depend on what the one before left either).
template <class T>
void check_scratch_is_written_before_read() {
    const T nan = std::numeric_limits<T>::quiet_NaN();
    for (const KindLengths& row : reaching_every_executor) {
        for (std::size_t n : row.lengths) {
            SCOPED_TRACE(::testing::Message() << testing::kind_name(row.kind) << " N=" << n << " " << sizeof(T));
            const auto plan = plan_transform<T>(row.kind, n, Scaling::Ortho);
            ASSERT_TRUE(plan);
            const DctExecutor<T>& executor = **plan;
            const auto input = testing::signal<T>(2 * n, n);
            std::vector<T> zeroed(executor.scratch_length(), T(0));
            std::vector<T> poisoned(executor.scratch_length(), nan);
            std::vector<T> clean = input;
            std::vector<T> dirty = input;
            ASSERT_TRUE(executor.execute_with_scratch(clean, zeroed));
            ASSERT_TRUE(executor.execute_with_scratch(dirty, poisoned));
            EXPECT_EQ(bits_of(dirty), bits_of(clean));
            std::fill(poisoned.begin(), poisoned.end(), nan);
            std::vector<T> out(2 * n, nan);
            ASSERT_TRUE(executor.execute_out_of_place_with_scratch(input, out, poisoned));
            EXPECT_EQ(bits_of(out), bits_of(clean));
        }
    }
    // The 2-D executor: rows out of place into its scratch, then the columns.
    const auto rows = *plan_transform<T>(TransformType::Dct2, 12, Scaling::None);
    const auto columns = *plan_transform<T>(TransformType::Dst4, 23, Scaling::None);
    const auto two_dims = *TwoDims<T>::create(rows, columns);
    const auto image = testing::signal<T>(12 * 23, 5);
    std::vector<T> clean = image;
    std::vector<T> dirty = image;
    std::vector<T> zeroed(two_dims->scratch_length(), T(0));
    std::vector<T> poisoned(two_dims->scratch_length(), nan);
    ASSERT_TRUE(two_dims->execute_with_scratch(clean, zeroed));
    ASSERT_TRUE(two_dims->execute_with_scratch(dirty, poisoned));
    EXPECT_EQ(bits_of(dirty), bits_of(clean));
}

TEST(Memory, ScratchIsWrittenBeforeItIsRead) {
    check_scratch_is_written_before_read<float>();
    check_scratch_is_written_before_read<double>();
}

}  // namespace
}  // namespace velta
