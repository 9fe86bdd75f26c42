// Memory for tables and scratch: 64-byte aligned blocks, so that no vector
// load of a table or scratch row straddles a cache line, drawn from a cache
// of released blocks that each thread keeps for itself.
//
// A transform of one length allocates blocks of the same sizes on every call
// (its scratch, and when planned anew its tables). Handed back to the C
// library at the end of each call, they shrink its heap, and the next call
// gets fresh pages, each a page fault. Kept by the releasing thread instead,
// the next call of that thread takes them back. The cache of a thread holds
// at most max_cached_bytes and is freed when the thread ends; no two threads
// ever share one, and a block released on another thread than the one that
// allocated it simply joins the cache of the releasing thread.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace velta {

// A cache line of the x86-64 and ARM cores that run this code; also the
// widest vector (AVX2, 32 bytes) fits in one.
inline constexpr std::size_t block_alignment = 64;

// What one thread keeps at most.
inline constexpr std::size_t max_cached_bytes = std::size_t{16} << 20;

// A block of at least `bytes` bytes, aligned to block_alignment; null when
// it cannot be had. Its contents are whatever its last user left.
void* acquire_block(std::size_t bytes) noexcept;

// Gives back a block from acquire_block(bytes), with the same `bytes`.
void release_block(void* block, std::size_t bytes) noexcept;

// Frees every block the calling thread keeps, so that its next requests go
// to the C library again.
void release_cached_blocks() noexcept;

template <class T>
struct AlignedAllocator {
    using value_type = T;

    AlignedAllocator() = default;
    template <class U>
    AlignedAllocator(const AlignedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = acquire_block(count * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t count) noexcept { release_block(block, count * sizeof(T)); }

    // A new element without a value given is left unset (default-initialised):
    // a table is written whole before it is read, and a zero fill first took a
    // sixth to a quarter of a long plan (DCT-II of 65537 points: 28%). Where
    // zeros are meant, they are asked for.
    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }

    template <class U>
    bool operator==(const AlignedAllocator<U>&) const noexcept {
        return true;
    }
};

// Every table an executor or FFT plan keeps, and every buffer the library
// allocates for itself.
template <class T>
using Table = std::vector<T, AlignedAllocator<T>>;

}  // namespace velta
