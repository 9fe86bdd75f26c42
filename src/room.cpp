#include "room.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "util.hpp"

namespace velta {
namespace {

// The bytes of the claims open on this thread: planning runs on the thread
// that asked for the plan, and each thread plans its own.
thread_local std::size_t open_bytes = 0;

// A call of the allocation function itself, not a new-expression, which the
// compiler could leave out along with its delete.
bool to_be_had(std::size_t bytes) noexcept {
    void* const block = ::operator new(bytes, std::nothrow);
    ::operator delete(block);
    return block != nullptr;
}

// Besides its tables a route makes a few objects: executors, their handles,
// a plan's list of stages, a fixed kernel's cache entry, a few hundred bytes
// each; a run of split-radix steps, one claim, makes two a step. Without
// this allowance the probes of bench/plan_memory's sweep fell short of the
// measured peaks by up to 22 KiB, over a chain of six claims (a DCT-IV of
// 524286 points: radices 9, 7, 19 and 3, then radix 2 over the FFT-based
// DCT-II of 73).
constexpr std::size_t objects_bytes = 8 * 1024;

// Claims that come to at most 1 MiB are not asked of the allocator: a plan
// refused that late would have built less than that, and the calls, some 300
// instructions each, cost a short plan up to 8% of its own (a DCT-I of 64
// points: three claims, 1000 of 14400), where a plan of 1 MiB takes tens of
// microseconds to build.
constexpr std::size_t unprobed_bytes = std::size_t{1} << 20;

}  // namespace

RoomClaim::RoomClaim(std::size_t bytes) noexcept : held_(0), asked_(0), granted_(false) {
    const auto own = checked_add(bytes, objects_bytes);
    const auto total = own ? checked_add(open_bytes, *own) : std::nullopt;
    // A total that cannot be formed is asked as the largest size, which no allocator gives.
    asked_ = total ? *total : std::numeric_limits<std::size_t>::max();
    if (!total || (asked_ > unprobed_bytes && !to_be_had(asked_))) return;
    granted_ = true;
    held_ = *own;
    open_bytes = asked_;
}

RoomClaim::RoomClaim(RoomClaim&& other) noexcept
    : held_(std::exchange(other.held_, 0)), asked_(other.asked_), granted_(other.granted_) {}

void RoomClaim::built(std::size_t bytes) noexcept {
    const std::size_t part = std::min(bytes, held_);
    held_ -= part;
    open_bytes -= part;
}

RoomClaim::~RoomClaim() { open_bytes -= held_; }

}  // namespace velta
