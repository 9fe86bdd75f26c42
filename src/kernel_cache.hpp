// Process-wide kernel cache: one shared instance per kernel type, built at its
// first request and kept until the process ends.
//
// How it is organised
// - A kernel type stands for one (transform, length, precision): Dct2Kernel64<double>
//   is one entry. `shared_instance<Kernel>()` returns that entry's handle; the
//   entry itself is a function-local `constinit` static of that template, so
//   every translation unit that names the type reaches the same entry and no
//   central list has to know it. The kernel is built by its default
//   constructor, which computes its tables and, for a stage, takes the handles
//   of the kernels it holds by calling `shared_instance` on them (a held kernel
//   is shorter, or a DCT-IV kernel held by the DST-IV kernel of its length,
//   which holds none: nested builds cannot cycle or deadlock).
// - `KernelCacheEntry` is the one-time build: an atomic state word read with
//   acquire on the fast path; the first caller claims it and builds, concurrent
//   callers block on the word (std::atomic wait, a futex on Linux) until the
//   build ends. A build that throws (std::bad_alloc) leaves the entry
//   unbuilt, wakes the waiters and rethrows; the next caller builds again.
// - Planners do not call `shared_instance` directly: they take the kernel of a
//   length through a per-transform lookup of `cached_kernel`, which turns
//   std::bad_alloc into OutOfMemory (see kernels/dct2_cache.hpp for the DCT-II one).
// - To add a cached kernel: give it a default constructor that builds its
//   state, and add its length to the lookup of its transform.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "error.hpp"
#include "executor.hpp"

namespace velta {

// One cache entry holding a handle (a shared_ptr of the kernel). The handle is
// never released: a cached kernel outlives every plan, also at process exit.
template <class Handle>
class KernelCacheEntry {
public:
    constexpr KernelCacheEntry() : unbuilt_() {}
    KernelCacheEntry(const KernelCacheEntry&) = delete;
    KernelCacheEntry& operator=(const KernelCacheEntry&) = delete;
    // Deliberately leaves the handle alive: nothing is torn down at exit.
    ~KernelCacheEntry() {}

    // The entry's handle, running `build` (returning a Handle) first if no build
    // has completed yet. Exceptions of `build` pass through; the entry stays
    // unbuilt and can be built by a later call.
    template <class Build>
    const Handle& get_or_build(Build&& build) {
        std::uint32_t state = state_.load(std::memory_order_acquire);
        while (state != kBuilt) {
            if (state == kBeingBuilt) {
                state_.wait(kBeingBuilt, std::memory_order_acquire);
            } else if (state_.compare_exchange_weak(state, kBeingBuilt, std::memory_order_acquire)) {
                run_build(std::forward<Build>(build));
                return handle_;
            }
            state = state_.load(std::memory_order_acquire);
        }
        return handle_;
    }

    bool is_built() const { return state_.load(std::memory_order_acquire) == kBuilt; }

private:
    static constexpr std::uint32_t kNotBuilt = 0;
    static constexpr std::uint32_t kBeingBuilt = 1;
    static constexpr std::uint32_t kBuilt = 2;

    template <class Build>
    void run_build(Build&& build) {
        try {
            new (&handle_) Handle(build());
        } catch (...) {
            state_.store(kNotBuilt, std::memory_order_release);
            state_.notify_all();
            throw;
        }
        state_.store(kBuilt, std::memory_order_release);
        state_.notify_all();
    }

    std::atomic<std::uint32_t> state_{kNotBuilt};
    // The handle is constructed by the build and never destroyed.
    union {
        char unbuilt_;
        Handle handle_;
    };
};

// The cache entry of Kernel: one per kernel type and process.
template <class Kernel>
KernelCacheEntry<std::shared_ptr<const Kernel>>& cache_entry() {
    constinit static KernelCacheEntry<std::shared_ptr<const Kernel>> entry;
    return entry;
}

// The process-wide instance of Kernel. May throw std::bad_alloc from the
// first build; see KernelCacheEntry.
template <class Kernel>
const std::shared_ptr<const Kernel>& shared_instance() {
    return cache_entry<Kernel>().get_or_build([] { return std::make_shared<const Kernel>(); });
}

// A planner's copy of the process-wide Kernel, with a failed build reported
// as OutOfMemory(1): the one kernel object, as make_executor counts it.
template <class Kernel>
Result<ExecutorHandle<typename Kernel::value_type>> cached_kernel() {
    try {
        return ExecutorHandle<typename Kernel::value_type>(shared_instance<Kernel>());
    } catch (const std::bad_alloc&) {
        return fail(DctError::out_of_memory(1));
    }
}

// A cached kernel class of precision T, explicitly instantiated together with
// its frame (kernels/fixed_kernel.hpp) and its cached_kernel where its family
// is compiled (an empty prefix) and declared so everywhere else (prefix
// extern): a lookup that names the kernel then compiles none of its code.
#define VELTA_CACHED_KERNEL(prefix, T, ...) \
    VELTA_KERNEL(prefix, T, __VA_ARGS__)    \
    prefix template Result<ExecutorHandle<T>> cached_kernel<__VA_ARGS__>();

}  // namespace velta
