#include "memory.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace velta {
namespace {

// A kept block is out of bounds until it is handed out again, so that
// AddressSanitizer still reports a use after release.
void hide(void* block, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block, (void)bytes;
#endif
}

void reveal(void* block, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block, (void)bytes;
#endif
}

// Sizes in whole lines: what the aligned allocation takes anyway.
std::size_t line_multiple(std::size_t bytes) {
    const std::size_t lines = bytes / block_alignment + (bytes % block_alignment != 0);
    return std::max<std::size_t>(lines, 1) * block_alignment;
}

// Smaller blocks come from the C library's bins, which keep them without
// shrinking the heap; caching them would only crowd out the large ones.
constexpr std::size_t min_cached_bytes = 4096;

// A call of the longest transforms holds a few dozen blocks at once: tables
// of every stage of its FFT and of its inner executors, and its scratch.
constexpr std::size_t max_cached_blocks = 64;

// A block from a plain allocation, a line longer, moved up to the next line;
// the address the allocation gave sits just before the block. An aligned
// allocation splits the C library's chunk and frees the pieces, which later
// cost as much again to merge: a plan of a few dozen points spent a third of
// its time there (DCT-I of 64: 23.2 -> 15.7 k instructions).
void* allocate_new(std::size_t bytes) noexcept {
    if (bytes > static_cast<std::size_t>(-1) - block_alignment) return nullptr;
    void* const start = ::operator new(bytes + block_alignment, std::nothrow);
    if (start == nullptr) return nullptr;
    const std::uintptr_t place = (reinterpret_cast<std::uintptr_t>(start) + block_alignment) & ~(block_alignment - 1);
    void** const block = reinterpret_cast<void**>(place);
    block[-1] = start;
    // The bytes around the block are nobody's.
    hide(start, place - reinterpret_cast<std::uintptr_t>(start));
    hide(reinterpret_cast<char*>(block) + bytes,
         reinterpret_cast<std::uintptr_t>(start) + block_alignment - place);
    return block;
}

void free_block(void* block) noexcept {
    void** const start_at = static_cast<void**>(block) - 1;
    reveal(start_at, sizeof(void*));
    ::operator delete(*start_at);
}

// The released blocks of one thread, oldest first; a request takes the most
// recent one of its size.
//
// A loop whose blocks do not all fit keeps a fixed part of them here and
// gets the rest from the C library every call: a block that does not fit is
// refused rather than pushing out one that the loop takes back each call
// (which would leave every block of the loop a miss). Only a block that has
// sat through more requests than the cache holds without being taken counts
// as left over from earlier calls and makes room.
class BlockCache {
public:
    constexpr BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache() { clear(); }

    void* take(std::size_t bytes) noexcept {
        requested_ += bytes;
        for (std::size_t i = count_; i-- > 0;) {
            if (entries_[i].bytes != bytes) continue;
            void* block = entries_[i].block;
            remove(i);
            reveal(block, bytes);
            return block;
        }
        return nullptr;
    }

    // Whether the cache took the block.
    bool keep(void* block, std::size_t bytes) noexcept {
        if (bytes < min_cached_bytes || bytes > max_cached_bytes) return false;
        for (std::size_t i = 0; i < count_ && !fits(bytes);) {
            if (requested_ - entries_[i].kept_at > max_cached_bytes) {
                reveal(entries_[i].block, entries_[i].bytes);
                free_block(entries_[i].block);
                remove(i);
            } else {
                ++i;
            }
        }
        if (!fits(bytes)) return false;
        hide(block, bytes);
        entries_[count_++] = {block, bytes, requested_};
        held_ += bytes;
        return true;
    }

    void clear() noexcept {
        for (std::size_t i = 0; i < count_; ++i) {
            reveal(entries_[i].block, entries_[i].bytes);
            free_block(entries_[i].block);
        }
        count_ = 0;
        held_ = 0;
    }

private:
    bool fits(std::size_t bytes) const noexcept {
        return count_ < max_cached_blocks && held_ + bytes <= max_cached_bytes;
    }

    void remove(std::size_t i) noexcept {
        held_ -= entries_[i].bytes;
        Entry* const at = entries_.data() + i;
        std::copy(at + 1, entries_.data() + count_, at);
        --count_;
    }

    struct Entry {
        void* block = nullptr;
        std::size_t bytes = 0;
        std::uint64_t kept_at = 0;  // requested_ when the block came in
    };
    std::array<Entry, max_cached_blocks> entries_{};
    std::size_t count_ = 0;
    std::size_t held_ = 0;
    std::uint64_t requested_ = 0;  // bytes asked of take, ever
};

// Set once the thread's cache is gone: blocks released later in the
// thread's end (or, on the main thread, by static destructors) go straight
// back to the C library.
constinit thread_local bool cache_gone = false;

struct ThreadCache {
    BlockCache blocks;
    ~ThreadCache() { cache_gone = true; }
};

constinit thread_local ThreadCache thread_cache;

}  // namespace

void* acquire_block(std::size_t bytes) noexcept {
    const std::size_t size = line_multiple(bytes);
    if (size < bytes) return nullptr;
    if (!cache_gone) {
        if (void* block = thread_cache.blocks.take(size)) return block;
    }
    return allocate_new(size);
}

void release_block(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    const std::size_t size = line_multiple(bytes);
    if (!cache_gone && thread_cache.blocks.keep(block, size)) return;
    free_block(block);
}

void release_cached_blocks() noexcept {
    if (!cache_gone) thread_cache.blocks.clear();
}

}  // namespace velta
