// The one-time build of kernel cache entries and the sharing of cached kernels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "kernel_cache.hpp"
#include "kernels/dct2_cache.hpp"
#include "run_together.hpp"

namespace velta {
namespace {

// Entries made by the tests hold plain pointers to these, so that the handles
// an entry never releases own no memory.
using Handle = const int*;
constexpr int kSeven = 7;
constexpr int kThree = 3;
constexpr int kFive = 5;

TEST(KernelCache, ConcurrentFirstRequestsBuildOnce) {
    KernelCacheEntry<Handle> entry;
    std::atomic<int> builds{0};
    std::vector<const int*> seen(16, nullptr);
    testing::run_together(seen.size(), [&](std::size_t i) {
        seen[i] = entry.get_or_build([&] {
            builds.fetch_add(1);
            // Long enough that the other threads arrive while it runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return &kSeven;
        });
    });
    EXPECT_EQ(builds.load(), 1);
    EXPECT_TRUE(entry.is_built());
    for (const int* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(*seen[0], 7);
}

TEST(KernelCache, FailedBuildCanBeRetried) {
    KernelCacheEntry<Handle> entry;
    EXPECT_THROW(entry.get_or_build([]() -> Handle { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_FALSE(entry.is_built());
    const Handle built = entry.get_or_build([] { return &kThree; });
    EXPECT_EQ(*built, 3);
    EXPECT_TRUE(entry.is_built());
    // A built entry never runs a build again.
    EXPECT_EQ(entry.get_or_build([]() -> Handle { throw std::bad_alloc(); }), built);
}

// Callers blocked on a build that fails wake up, and one of them builds.
TEST(KernelCache, WaitersRetryAfterFailedBuild) {
    KernelCacheEntry<Handle> entry;
    std::atomic<int> builds{0};
    std::atomic<int> failures{0};
    std::vector<const int*> seen(8, nullptr);
    testing::run_together(seen.size(), [&](std::size_t i) {
        try {
            seen[i] = entry.get_or_build([&] {
                const bool first = builds.fetch_add(1) == 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (first) throw std::bad_alloc();
                return &kFive;
            });
        } catch (const std::bad_alloc&) {
            failures.fetch_add(1);
        }
    });
    EXPECT_EQ(failures.load(), 1);
    EXPECT_EQ(builds.load(), 2);
    const int* shared = nullptr;
    for (const int* p : seen) {
        if (p == nullptr) continue;  // the thread whose build failed
        if (shared == nullptr) shared = p;
        EXPECT_EQ(p, shared);
    }
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, 5);
}

template <class T>
void check_requests_share_one_instance(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "n = " << n << ", " << sizeof(T) * 8 << "-bit");
    auto first = cached_dct2_kernel<T>(n);
    ASSERT_TRUE(first.has_value());
    ASSERT_NE(*first, nullptr);
    const long count = first->use_count();
    auto second = cached_dct2_kernel<T>(n);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->get(), second->get());
    EXPECT_EQ(second->use_count(), count + 1);
    second->reset();
    EXPECT_EQ(first->use_count(), count);
    EXPECT_EQ((*first)->length(), n);
}

TEST(KernelCache, Dct2RequestsShareOneInstance) {
    for (std::size_t n : {3, 5, 13, 37}) {
        check_requests_share_one_instance<float>(n);
        check_requests_share_one_instance<double>(n);
    }
}

TEST(KernelCache, Dct2PrecisionsAreSeparateEntries) {
    auto single = cached_dct2_kernel<float>(5);
    auto twice = cached_dct2_kernel<double>(5);
    ASSERT_TRUE(single && twice);
    EXPECT_NE(static_cast<const void*>(single->get()), static_cast<const void*>(twice->get()));
}

TEST(KernelCache, Dct2LengthsWithoutKernelGiveNoHandle) {
    for (std::size_t n : {0, 1, 28, 33, 1024}) {
        auto kernel = cached_dct2_kernel<double>(n);
        ASSERT_TRUE(kernel.has_value());
        EXPECT_EQ(*kernel, nullptr) << n;
    }
}

}  // namespace
}  // namespace velta
