// Moves a block of `height` rows of `width` elements into `width` rows of `height`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace velta {

template <class T>
class Transposer {
public:
    Transposer(std::uint32_t width, std::uint32_t height) : width_(width), height_(height) {}

    // Reads and writes the first width*height elements only; shorter sequences
    // are an internal fault and raise an assertion failure before any write.
    void transpose(std::span<const T> source, std::span<T> destination) const;

    // Only the destination rows [first, first + count) (source columns), which
    // must lie within the width; the rest of the destination is not written.
    // The same checks as transpose.
    void transpose_rows(std::span<const T> source, std::span<T> destination, std::uint32_t first,
                        std::uint32_t count) const;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

private:
    void check(std::size_t source_length, std::size_t destination_length) const;

    std::uint32_t width_;
    std::uint32_t height_;
};

template <class T>
using TransposerHandle = std::shared_ptr<const Transposer<T>>;

extern template class Transposer<float>;
extern template class Transposer<double>;

}  // namespace velta
