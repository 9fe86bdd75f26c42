// Whether the memory a plan needs at its peak is to be had, asked before the
// plan is built.
//
// A plan is built from its shortest parts up: a composite plans its inner
// executors before it makes its own tables, and a split FFT its legs. For a
// length whose whole plan does not fit, the parts (each shorter, each to be
// had) would fill what memory there is before the last of them failed.
//
// So each planner, once it has chosen its route and before it plans an inner
// part, claims what its own parts take at their peak: its tables, the
// temporaries it makes them from, and its share of the scratch a call runs on
// (a plan's scratch is its own share plus its inner part's). A claim asks the
// allocator for itself and every claim still open above it on this thread,
// whose parts are not built yet; what is built already is held, and so
// counted by the allocator.
//
// A route whose claim is followed by building, or by planning one inner part
// after another, claims besides its own parts the bound of every inner part
// it plans after it has built something (the claimed bytes of that part's
// route, summed from its rules without building: see claimed_bytes beside
// each route), and passes each on as that part is planned, which then claims
// it for itself. So the first claim that precedes any building asks for the
// whole plan's peak, and a length that cannot have it fails at once; every
// later claim asks for no more, less what has been built and is held.
// Nothing guesses the machine's memory: the claims ask 1.0 to 2.6 times what
// a plan needs (bench/plan_memory), and a machine that has that plans it.
#pragma once

#include <cstddef>
#include <limits>

#include "error.hpp"
#include "util.hpp"

namespace velta {

// A byte count that cannot be formed: no allocator gives it, so a claim of it
// is refused.
inline constexpr std::size_t unformable_bytes = std::numeric_limits<std::size_t>::max();

// Sums and products of claimed bytes, unformable_bytes where they overflow.
constexpr std::size_t saturating_add(std::size_t a, std::size_t b) {
    std::size_t sum;
    return __builtin_add_overflow(a, b, &sum) ? unformable_bytes : sum;
}
constexpr std::size_t saturating_mul(std::size_t a, std::size_t b) {
    std::size_t product;
    return __builtin_mul_overflow(a, b, &product) ? unformable_bytes : product;
}

// Besides its tables a route makes a few objects: executors, their handles,
// a plan's list of stages, a fixed kernel's cache entry, a few hundred bytes
// each; a run of split-radix steps, one claim, makes two a step. Without
// this allowance the probes of bench/plan_memory's sweep fell short of the
// measured peaks by up to 22 KiB, over a chain of six claims (a DCT-IV of
// 524286 points: radices 9, 7, 19 and 3, then radix 2 over the FFT-based
// DCT-II of 73).
inline constexpr std::size_t claim_allowance = 8 * 1024;

// What a claim of `bytes` asks with its allowance: the term each claim adds
// to the claimed bytes of its route.
constexpr std::size_t claim_cost(std::size_t bytes) { return saturating_add(bytes, claim_allowance); }

namespace room_detail {

// The bytes of the claims open on this thread: planning runs on the thread
// that asked for the plan, and each thread plans its own. Initial-exec, read
// at a fixed offset from the thread pointer: the general model of a shared
// library calls __tls_get_addr at every access, which cost a plan of 64
// points a few percent of its time; the 8 bytes come from the room the C
// library sets aside for such variables of libraries loaded later.
extern constinit thread_local std::size_t open_bytes __attribute__((tls_model("initial-exec")));

// Claims that come to at most 1 MiB are not asked of the allocator: a plan
// refused that late would have built less than that, and the calls, some 300
// instructions each, cost a short plan up to 8% of its own (a DCT-I of 64
// points: three claims, 1000 of 14400), where a plan of 1 MiB takes tens of
// microseconds to build.
inline constexpr std::size_t unprobed_bytes = std::size_t{1} << 20;

// Whether `bytes` are to be had now: asked of the allocator, and the block
// given back untouched at once.
bool to_be_had(std::size_t bytes) noexcept;

}  // namespace room_detail

class [[nodiscard]] RoomClaim {
public:
    // Claims `bytes` and the allowance: granted when they and the claims open
    // above are to be had now; a claim not granted holds nothing.
    explicit RoomClaim(std::size_t bytes) noexcept
        : held_(0), asked_(saturating_add(room_detail::open_bytes, claim_cost(bytes))), granted_(false) {
        if (asked_ == unformable_bytes || (asked_ > room_detail::unprobed_bytes && !room_detail::to_be_had(asked_)))
            return;
        granted_ = true;
        held_ = asked_ - room_detail::open_bytes;
        room_detail::open_bytes = asked_;
    }
    RoomClaim(RoomClaim&& other) noexcept : held_(other.held_), asked_(other.asked_), granted_(other.granted_) {
        other.held_ = 0;
    }
    RoomClaim(const RoomClaim&) = delete;
    RoomClaim& operator=(const RoomClaim&) = delete;
    RoomClaim& operator=(RoomClaim&&) = delete;
    ~RoomClaim() { room_detail::open_bytes -= held_; }

    bool granted() const noexcept { return granted_; }
    // `bytes` of the claim are built and held now, counted by the allocator
    // from here on: the claims after it ask only for the rest.
    void built(std::size_t bytes) noexcept { lower(bytes); }
    // `bytes` claimed for an inner part, which is planned now and claims
    // them itself.
    void pass_on(std::size_t bytes) noexcept { lower(bytes); }
    // The bytes asked of the allocator: this claim's and those open above it;
    // unformable_bytes where their sum cannot be formed.
    std::size_t asked() const noexcept { return asked_; }

private:
    void lower(std::size_t bytes) noexcept {
        const std::size_t part = bytes < held_ ? bytes : held_;
        held_ -= part;
        room_detail::open_bytes -= part;
    }

    std::size_t held_;  // what this claim adds to the open ones, until it ends
    std::size_t asked_;
    bool granted_;
};

// A planner's claim of `count` samples of T and of `ahead` bytes for the
// inner parts it plans after building, or the error it returns:
// SizeOverflow(count, factor) where count times `factor` samples, or the
// sum of the claims, cannot be formed; OutOfMemory with the samples asked
// where they are not to be had.
template <class T>
Result<RoomClaim> claim_samples(std::size_t count, std::size_t factor = 1, std::size_t ahead = 0) noexcept {
    const auto samples = checked_mul(count, factor);
    const auto bytes = samples ? checked_mul(*samples, sizeof(T)) : std::nullopt;
    if (!bytes) return fail(DctError::size_overflow(count, factor));
    RoomClaim claim(saturating_add(*bytes, ahead));
    if (claim.granted()) return claim;
    if (claim.asked() == unformable_bytes) return fail(DctError::size_overflow(count, factor));
    return fail(DctError::out_of_memory(claim.asked() / sizeof(T) + (claim.asked() % sizeof(T) != 0)));
}

}  // namespace velta
