#include "transpose.hpp"

#include <algorithm>
#include <string>

#include "error.hpp"
#include "lanes.hpp"
#include "unroll.hpp"

namespace velta {

namespace {

// Tiles one 64-byte cache line on a side: each source line and each
// destination line a tile touches is used whole within the tile, so the
// power-of-two strides of square images, whose lines all fall into the same
// few cache sets, cost no line twice. Within a tile the destination rows come
// one lane block after another, each line written whole before the next
// (a destination line left half written is the one the strides evict).
template <class T>
constexpr std::size_t tile = 64 / sizeof(T);

// The count x count block at source (row j, column i) into destination (row i, column j).
template <class T>
[[gnu::always_inline]] inline void transpose_block(const T* source, std::size_t width, T* destination,
                                                   std::size_t height) {
    constexpr std::size_t count = lanes::count<T>;
    lanes::Vector<T> rows[count];
    for_each_index<count>([&](auto r) { rows[r] = lanes::load(source + r * width); });
    lanes::transpose<T>(rows);
    for_each_index<count>([&](auto r) { lanes::store(destination + r * height, rows[r]); });
}

// destination[i*h + j] = source[j*w + i] for i in [i_begin, i_end), j in [j_begin, j_end).
template <class T>
void transpose_elements(const T* source, std::size_t w, T* destination, std::size_t h, std::size_t i_begin,
                        std::size_t i_end, std::size_t j_begin, std::size_t j_end) {
    for (std::size_t i = i_begin; i < i_end; ++i)
        for (std::size_t j = j_begin; j < j_end; ++j) destination[i * h + j] = source[j * w + i];
}

// Destination rows [i_begin, i_end): whole lane blocks tile by tile, the
// rows and columns beyond them element by element.
template <class T>
void transpose_band(const T* source, std::size_t w, T* destination, std::size_t h, std::size_t i_begin,
                    std::size_t i_end) {
    constexpr std::size_t count = lanes::count<T>;
    const std::size_t i_blocks_end = i_end - (i_end - i_begin) % count;
    const std::size_t h_blocks = h - h % count;
    for (std::size_t i_tile = i_begin; i_tile < i_blocks_end; i_tile += tile<T>) {
        const std::size_t i_tile_end = std::min(i_tile + tile<T>, i_blocks_end);
        for (std::size_t j_tile = 0; j_tile < h_blocks; j_tile += tile<T>) {
            const std::size_t j_tile_end = std::min(j_tile + tile<T>, h_blocks);
            for (std::size_t i = i_tile; i < i_tile_end; i += count)
                for (std::size_t j = j_tile; j < j_tile_end; j += count)
                    transpose_block(source + j * w + i, w, destination + i * h + j, h);
        }
        transpose_elements(source, w, destination, h, i_tile, i_tile_end, h_blocks, h);
    }
    transpose_elements(source, w, destination, h, i_blocks_end, i_end, 0, h);
}

}  // namespace

template <class T>
void Transposer<T>::check(std::size_t source_length, std::size_t destination_length) const {
    std::uint32_t total;
    if (__builtin_mul_overflow(width_, height_, &total))
        assertion_failed("validated transpose dimensions must not overflow");
    if (source_length < total)
        assertion_failed("transpose source has " + std::to_string(source_length) + " elements, but " +
                         std::to_string(total) + " are required");
    if (destination_length < total)
        assertion_failed("transpose destination has " + std::to_string(destination_length) + " elements, but " +
                         std::to_string(total) + " are required");
}

template <class T>
void Transposer<T>::transpose(std::span<const T> source, std::span<T> destination) const {
    check(source.size(), destination.size());
    transpose_band(source.data(), width_, destination.data(), height_, 0, width_);
}

template <class T>
void Transposer<T>::transpose_rows(std::span<const T> source, std::span<T> destination, std::uint32_t first,
                                   std::uint32_t count) const {
    check(source.size(), destination.size());
    if (first > width_ || count > width_ - first) assertion_failed("transposed rows must lie within the width");
    transpose_band(source.data(), width_, destination.data(), height_, first, first + count);
}

template class Transposer<float>;
template class Transposer<double>;

}  // namespace velta
