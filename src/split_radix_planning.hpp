// Planning a run of power-of-two split-radix steps. The step of N holds
// executors of N/2 and N/4, and the step of N/2 holds one of N/4 as well:
// planning each step's two inner executors anew builds the length N/2^k
// Fibonacci(k) times over (13 tables for 1024 points below 65536). Planning
// the pair (N, N/2) from the pair (N/2, N/4) builds every length once and
// lets both steps hold the one N/4 executor, which is immutable and so
// shareable like a cached kernel.
#pragma once

#include <cstddef>
#include <utility>

#include "error.hpp"
#include "executor.hpp"
#include "room.hpp"

namespace velta {

template <class T>
struct ExecutorPair {
    ExecutorHandle<T> whole;  // length N
    ExecutorHandle<T> half;   // length N/2
};

// The executors of the power of two `n` (at least 2) and of n/2, as the
// planner would build them: `cached(n)` gives the fixed kernel of n or an
// empty handle, `plan(m)` plans a length below the kernels' end, and
// `step(n, half, quarter)` builds the split-radix step. Errors pass out
// unchanged.
template <class T, class Cached, class Plan, class Step>
Result<ExecutorPair<T>> plan_split_radix_pair(std::size_t n, const Cached& cached, const Plan& plan,
                                              const Step& step) {
    auto kernel = cached(n);
    if (!kernel) return fail(kernel.error());
    if (*kernel) {
        auto half = plan(n / 2);
        if (!half) return fail(half.error());
        return ExecutorPair<T>{std::move(*kernel), std::move(*half)};
    }
    auto inner = plan_split_radix_pair<T>(n / 2, cached, plan, step);
    if (!inner) return fail(inner.error());
    auto whole = step(n, inner->whole, std::move(inner->half));
    if (!whole) return fail(whole.error());
    return ExecutorPair<T>{std::move(*whole), std::move(inner->whole)};
}

// The claim of a run of split-radix steps over N, in samples a point: the
// step of length L holds L/4 complex twiddles (L/2 samples) and adds L
// samples to the scratch, its inner executors' scratch after its own; over
// L = N, N/2, ... that is under 3N. The fixed kernels at the run's end are
// cached, shared by every plan, and claim nothing.
inline constexpr std::size_t split_radix_samples_a_point = 3;

// What the claims of plan_split_radix(n, ...) ask in all (see room.hpp).
template <class T>
std::size_t split_radix_claimed_bytes(std::size_t n) {
    return claim_cost(saturating_mul(n, split_radix_samples_a_point * sizeof(T)));
}

// The split-radix step of the power of two `n` over the run of steps below
// it: `pair(n / 2)` plans the run (plan_split_radix_pair), `step(n, half,
// quarter)` builds the step. The whole run is claimed first (see room.hpp).
template <class T, class Pair, class Step>
Result<ExecutorHandle<T>> plan_split_radix(std::size_t n, const Pair& pair, const Step& step) {
    const auto room = claim_samples<T>(n, split_radix_samples_a_point);
    if (!room) return fail(room.error());
    auto inner = pair(n / 2);
    if (!inner) return fail(inner.error());
    return step(n, std::move(inner->whole), std::move(inner->half));
}

}  // namespace velta
