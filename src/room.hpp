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
// counted by the allocator. The innermost claim thereby asks for the whole
// plan's peak before its first table is made, and a length that cannot have
// it fails at once. Nothing guesses the machine's memory: a machine that has
// it plans the length.
#pragma once

#include <cstddef>

#include "error.hpp"
#include "util.hpp"

namespace velta {

class [[nodiscard]] RoomClaim {
public:
    // Claims `bytes` and an allowance for the route's objects: granted when
    // they and the claims open above are to be had now (asked of the
    // allocator, and the block given back untouched at once, unless they come
    // to at most 1 MiB); a claim not granted holds nothing.
    explicit RoomClaim(std::size_t bytes) noexcept;
    RoomClaim(RoomClaim&& other) noexcept;
    RoomClaim(const RoomClaim&) = delete;
    RoomClaim& operator=(const RoomClaim&) = delete;
    RoomClaim& operator=(RoomClaim&&) = delete;
    ~RoomClaim();

    bool granted() const noexcept { return granted_; }
    // `bytes` of the claim are built and held now, counted by the allocator
    // from here on: the claims after it ask only for the rest.
    void built(std::size_t bytes) noexcept;
    // The bytes asked of the allocator: this claim's and those open above it.
    std::size_t asked() const noexcept { return asked_; }

private:
    std::size_t held_;  // what this claim adds to the open ones, until it ends
    std::size_t asked_;
    bool granted_;
};

// A planner's claim of `count` samples of T, or the error it returns:
// SizeOverflow(count, factor) where count times `factor` cannot be formed,
// OutOfMemory with the samples asked where they are not to be had.
template <class T>
Result<RoomClaim> claim_samples(std::size_t count, std::size_t factor = 1) noexcept {
    const auto samples = checked_mul(count, factor);
    const auto bytes = samples ? checked_mul(*samples, sizeof(T)) : std::nullopt;
    if (!bytes) return fail(DctError::size_overflow(count, factor));
    RoomClaim claim(*bytes);
    if (!claim.granted()) return fail(DctError::out_of_memory((claim.asked() + sizeof(T) - 1) / sizeof(T)));
    return claim;
}

}  // namespace velta
