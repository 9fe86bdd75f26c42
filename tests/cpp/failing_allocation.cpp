// The test binary's global operator new and delete: malloc and free, with
// the failures that a FailingAllocation or AllocationBudget scope asks for. Every form is
// replaced, so memory always goes back the way it came (the sanitizers check
// the pairing) and their leak check still sees every block.
#include "failing_allocation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velta::testing {
namespace {

struct Injection {
    bool active = false;
    std::size_t made = 0;     // allocations counted in the scope so far
    std::size_t failing = 0;  // the (first) one to fail
    bool lasting = false;     // every one after it fails too
};

// Trivially initialised: reading it never allocates.
constinit thread_local Injection injection;

bool fail_this_allocation() {
    if (!injection.active) return false;
    ++injection.made;
    return injection.lasting ? injection.made >= injection.failing : injection.made == injection.failing;
}

// The blocks allocated under a budget and not yet freed, with their sizes:
// open addressing in a fixed array, so that keeping count allocates nothing.
// A plan holds a few hundred blocks at once.
class LiveBlocks {
public:
    void insert(void* block, std::size_t bytes) {
        if (++count_ > slots / 2) {
            std::fputs("AllocationBudget: more live blocks than its table holds\n", stderr);
            std::abort();
        }
        std::size_t i = home(block);
        while (entries_[i].block != nullptr) i = (i + 1) % slots;
        entries_[i] = {block, bytes};
    }

    // The size of `block` if it is in the table, which then forgets it; else 0.
    std::size_t remove(void* block) {
        std::size_t i = home(block);
        while (entries_[i].block != block) {
            if (entries_[i].block == nullptr) return 0;
            i = (i + 1) % slots;
        }
        const std::size_t bytes = entries_[i].bytes;
        // Backward shift: a later entry of the run moves into the hole unless
        // its home lies cyclically within (hole, its slot].
        std::size_t hole = i;
        for (std::size_t next = (i + 1) % slots; entries_[next].block != nullptr; next = (next + 1) % slots) {
            const std::size_t wanted = home(entries_[next].block);
            const bool stays = hole <= next ? hole < wanted && wanted <= next : hole < wanted || wanted <= next;
            if (stays) continue;
            entries_[hole] = entries_[next];
            hole = next;
        }
        entries_[hole] = {};
        --count_;
        return bytes;
    }

    void clear() {
        entries_.fill({});
        count_ = 0;
    }

private:
    static constexpr std::size_t slots = std::size_t{1} << 16;
    static std::size_t home(void* block) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15u >> 48);
    }
    struct Entry {
        void* block = nullptr;
        std::size_t bytes = 0;
    };
    std::array<Entry, slots> entries_{};
    std::size_t count_ = 0;
};

struct Budget {
    bool active = false;
    std::size_t limit = 0;
    std::size_t live = 0;
    std::size_t peak = 0;
    // The last block allocated and the bytes live with it, counted into the
    // peak only once something else happens before it is freed.
    void* pending = nullptr;
    std::size_t pending_live = 0;

    void settle() {
        if (pending != nullptr && pending_live > peak) peak = pending_live;
        pending = nullptr;
    }
};

constinit thread_local Budget budget;
LiveBlocks live_blocks;  // of the one thread whose budget is active

bool over_budget(std::size_t size) { return budget.active && size > budget.limit - std::min(budget.live, budget.limit); }

void count_allocation(void* block, std::size_t size) {
    if (!budget.active || block == nullptr) return;
    budget.settle();
    live_blocks.insert(block, size);
    budget.live += size;
    budget.pending = block;
    budget.pending_live = budget.live;
}

void count_release(void* block) {
    if (!budget.active || block == nullptr) return;
    if (block != budget.pending) budget.settle();
    budget.pending = nullptr;
    budget.live -= live_blocks.remove(block);
}

void* allocate(std::size_t size) noexcept {
    if (fail_this_allocation() || over_budget(size)) return nullptr;
    void* const block = std::malloc(size == 0 ? 1 : size);
    count_allocation(block, size);
    return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (fail_this_allocation() || over_budget(size)) return nullptr;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes whole multiples of the alignment only.
    const std::size_t rounded = (size + align - 1) / align * align;
    void* const block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
    count_allocation(block, size);
    return block;
}

void release(void* block) noexcept {
    count_release(block);
    std::free(block);
}

void* allocate_or_throw(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

FailingAllocation::FailingAllocation(std::size_t failing, Exhaustion exhaustion) {
    injection = {true, 0, failing, exhaustion == Exhaustion::Lasting};
}

FailingAllocation::~FailingAllocation() { injection = {}; }

bool FailingAllocation::failed() const { return injection.made >= injection.failing; }

AllocationBudget::AllocationBudget(std::size_t bytes) {
    live_blocks.clear();
    budget = {.active = true, .limit = bytes};
}

AllocationBudget::~AllocationBudget() { budget = {}; }

std::size_t AllocationBudget::peak() const {
    budget.settle();
    return budget.peak;
}

}  // namespace velta::testing

using velta::testing::allocate;
using velta::testing::allocate_aligned;
using velta::testing::allocate_or_throw;
using velta::testing::release;

void* operator new(std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new[](std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
