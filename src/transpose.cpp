#include "transpose.hpp"

#include <string>

#include "error.hpp"

namespace velta {

template <class T>
void Transposer<T>::transpose(std::span<const T> source, std::span<T> destination) const {
    std::uint32_t total;
    if (__builtin_mul_overflow(width_, height_, &total))
        assertion_failed("validated transpose dimensions must not overflow");
    if (source.size() < total)
        assertion_failed("transpose source has " + std::to_string(source.size()) + " elements, but " +
                         std::to_string(total) + " are required");
    if (destination.size() < total)
        assertion_failed("transpose destination has " + std::to_string(destination.size()) + " elements, but " +
                         std::to_string(total) + " are required");
    const std::size_t w = width_;
    const std::size_t h = height_;
    for (std::size_t i = 0; i < w; ++i) {
        for (std::size_t j = 0; j < h; ++j) destination[i * h + j] = source[j * w + i];
    }
}

template class Transposer<float>;
template class Transposer<double>;

}  // namespace velta
