// The test binary's global operator new and delete: malloc and free, with
// the failure that a FailingAllocation scope asks for. Every form is
// replaced, so memory always goes back the way it came (the sanitizers check
// the pairing) and their leak check still sees every block.
#include "failing_allocation.hpp"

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

void* allocate(std::size_t size) noexcept {
    if (fail_this_allocation()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (fail_this_allocation()) return nullptr;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes whole multiples of the alignment only.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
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

}  // namespace velta::testing

using velta::testing::allocate;
using velta::testing::allocate_aligned;
using velta::testing::allocate_or_throw;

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

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
