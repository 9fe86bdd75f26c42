// The fixed-length kernel frame on probe kernels: the work-area scratch rules
// and the cache lookup that turns a failed build into OutOfMemory.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "kernels/dct2_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "run_together.hpp"

namespace velta {
namespace {

constexpr std::size_t kProbeLength = 4;
constexpr std::size_t kProbeWork = 6;

// Reverses each block through a work area, then marks the unused tail of the area.
class WorkAreaProbe final
    : public FixedKernel<WorkAreaProbe, double, kProbeLength, kProbeWork, KernelScratch::WorkArea> {
public:
    void transform(const double* in, double* out, double* work) const {
        for (std::size_t i = 0; i < kProbeLength; ++i) work[i] = in[kProbeLength - 1 - i];
        for (std::size_t i = kProbeLength; i < kProbeWork; ++i) work[i] = -1;
        for (std::size_t i = 0; i < kProbeLength; ++i) out[i] = work[i];
    }
};

TEST(Dct2KernelFrame, WorkAreaScratchIsCheckedAfterTheLength) {
    const WorkAreaProbe probe;
    EXPECT_EQ(probe.scratch_length(), kProbeWork);
    std::vector<double> empty;
    std::vector<double> short_scratch(kProbeWork - 1, 0.0);
    auto status = probe.execute_with_scratch(empty, short_scratch);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), DctError::invalid_scratch_size(kProbeWork, kProbeWork - 1));
    status = probe.execute_with_scratch(empty, empty);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), DctError::invalid_scratch_size(kProbeWork, 0));

    std::vector<double> odd = {1, 2, 3, 4, 5};
    status = probe.execute_with_scratch(odd, short_scratch);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), DctError::invalid_size_multiplier(5, kProbeLength));

    std::vector<double> data = {1, 2, 3, 4};
    status = probe.execute_with_scratch(data, short_scratch);
    ASSERT_FALSE(status);
    EXPECT_EQ(data, (std::vector<double>{1, 2, 3, 4}));
}

TEST(Dct2KernelFrame, WorkAreaUsesOnlyItsLengthOfTheScratch) {
    const WorkAreaProbe probe;
    std::vector<double> data = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<double> scratch(kProbeWork + 3, 9.0);
    ASSERT_TRUE(probe.execute_with_scratch(data, scratch));
    EXPECT_EQ(data, (std::vector<double>{4, 3, 2, 1, 8, 7, 6, 5}));
    EXPECT_EQ(scratch, (std::vector<double>{8, 7, 6, 5, -1, -1, 9, 9, 9}));

    // The other operations work in an area of their own; out of place ignores any scratch.
    std::vector<double> in_place = {1, 2, 3, 4};
    ASSERT_TRUE(probe.execute(in_place));
    EXPECT_EQ(in_place, (std::vector<double>{4, 3, 2, 1}));
    const std::vector<double> source = {1, 2, 3, 4};
    std::vector<double> destination(4, 0.0);
    std::vector<double> tiny(1, 9.0);
    ASSERT_TRUE(probe.execute_out_of_place_with_scratch(source, destination, tiny));
    EXPECT_EQ(destination, (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(tiny, (std::vector<double>{9.0}));
}

// Fails its first construction as an allocation would.
std::atomic<int> failing_constructions{1};

class FailsOnceProbe final : public FixedKernel<FailsOnceProbe, float, 1> {
public:
    FailsOnceProbe() {
        if (failing_constructions.fetch_sub(1) > 0) throw std::bad_alloc();
    }
    void transform(const float* in, float* out) const { out[0] = in[0]; }
};

TEST(Dct2KernelFrame, FailedBuildIsOutOfMemoryAndRetried) {
    auto failed = cached_kernel<FailsOnceProbe>();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), DctError::out_of_memory(1));
    auto first = cached_kernel<FailsOnceProbe>();
    ASSERT_TRUE(first);
    auto second = cached_kernel<FailsOnceProbe>();
    ASSERT_TRUE(second);
    EXPECT_EQ(first->get(), second->get());
}

// Sixteen threads asking for one unbuilt stage (its held kernels unbuilt too)
// all receive the one instance. In a fresh process, so nothing is built yet.
TEST(Dct2KernelFrame, ConcurrentFirstRequestsShareOneKernel) {
    // A re-executed child starts with an empty cache.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<const void*> seen(16, nullptr);
            testing::run_together(seen.size(), [&](std::size_t i) {
                auto kernel = cached_dct2_kernel<float>(256);
                if (kernel) seen[i] = kernel->get();
            });
            bool same = seen[0] != nullptr;
            for (const void* p : seen) same = same && p == seen[0];
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace velta
