// Whether memory of a given size is to be had now: asked of the allocator,
// and the block given back untouched at once.
//
// A plan is built from its shortest parts up: a composite plans its inner
// executors before it makes its own tables, and a split FFT its legs. For a
// length whose memory is not to be had, the parts (each shorter, each to be
// had) would fill what memory there is before the last of them failed. The
// planners ask first for the memory that the whole would run on, and refuse
// such a length at once; a machine that has the memory plans it.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace velta {

template <class X>
bool room_for(std::size_t count) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(X)) return false;
    // A call of the allocation function itself, not a new-expression, which
    // the compiler could leave out along with its delete.
    void* const block = ::operator new(count * sizeof(X), std::nothrow);
    ::operator delete(block);
    return block != nullptr;
}

}  // namespace velta
