// Allocation failures on demand, for tests that every failure comes back as
// a value. The test binary replaces the global operator new
// (failing_allocation.cpp): while a FailingAllocation lives, it counts the
// allocations of the calling thread and makes one of them fail as an
// exhausted heap would (std::bad_alloc, or null from the nothrow forms), or
// that one and every later one, as a heap that stays exhausted. While an
// AllocationBudget lives, the thread's allocations fail where they would
// take more bytes than the budget holds. Other threads, and the thread
// outside a scope, allocate as usual.
#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "memory.hpp"

namespace velta::testing {

// Whether the heap recovers after the failure it is asked for.
enum class Exhaustion {
    Once,     // only the one allocation fails
    Lasting,  // that one and every one after it fail
};

class FailingAllocation {
public:
    // Fails allocation number `failing` (counting from 1) of this thread while
    // the scope lives, and with Lasting every later one too. Scopes do not nest.
    explicit FailingAllocation(std::size_t failing, Exhaustion exhaustion = Exhaustion::Once);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // Whether the allocation to fail has been reached.
    bool failed() const;
};

// A heap of `bytes` bytes for the calling thread while the scope lives: an
// allocation fails (as FailingAllocation's do) when the bytes allocated in
// the scope and not yet freed, with its own, would exceed the budget. Blocks
// from before the scope are not counted, nor freed from it. One scope at a
// time in the process, not nested with a FailingAllocation.
class AllocationBudget {
public:
    explicit AllocationBudget(std::size_t bytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    // The most bytes live at once so far. A block freed before any other
    // allocation or release, as a probe of what is to be had gives its block
    // back at once, never counts: it held nothing built.
    std::size_t peak() const;
};

// Runs `attempt` once with its first allocation failing, once with its
// second, and so on, until a run makes fewer allocations than the one meant
// to fail: every allocation along the attempt fails once (with Lasting, and
// every one after it as well). `check(outcome,
// failed)` judges each run that returned, outside the scope (it may
// allocate), and returns a description of what is wrong, empty when nothing
// is. A std::bad_alloc that leaves the attempt is a problem of its own.
// Returns the problems, one per line.
template <class Attempt, class Check>
std::vector<std::string> fail_each_allocation(Attempt&& attempt, Check&& check,
                                              Exhaustion exhaustion = Exhaustion::Once) {
    std::vector<std::string> problems;
    for (std::size_t failing = 1;; ++failing) {
        std::optional<decltype(attempt())> outcome;
        bool failed = false;
        // Blocks kept from earlier runs would serve the attempt without an allocation.
        release_cached_blocks();
        {
            FailingAllocation scope(failing, exhaustion);
            try {
                outcome.emplace(attempt());
            } catch (const std::bad_alloc&) {
            }
            failed = scope.failed();
        }
        std::string problem = outcome ? check(*outcome, failed) : "std::bad_alloc escaped";
        if (!problem.empty()) problems.push_back("allocation " + std::to_string(failing) + ": " + std::move(problem));
        if (!failed) return problems;
    }
}

}  // namespace velta::testing
