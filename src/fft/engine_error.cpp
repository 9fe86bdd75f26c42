/*
 * Builds error messages into a fixed character array inside EngineError itself, so making one
 * allocates nothing and cannot throw. compose appends its parts in order: text is copied and
 * numbers are written as decimal digits. Text past the array's room is dropped, so long messages
 * are cut short. Each named factory composes one fixed message around its numbers.
 */
#include "fft/engine_error.hpp"

#include <algorithm>
#include <charconv>

namespace velta::fft {

template <class... Parts>
EngineError EngineError::compose(const Parts&... parts) noexcept {
    EngineError error;
    (error.append(parts), ...);
    return error;
}

void EngineError::append(std::string_view piece) noexcept {
    // Clamping keeps length_ within the array: if 6 of 8 characters are used, a 5-character piece
    // copies only 2.
    const std::size_t count = std::min(piece.size(), text_.size() - length_);
    std::copy_n(piece.data(), count, text_.data() + length_);
    length_ += count;
}

void EngineError::append(std::size_t number) noexcept {
    // A 64-bit size_t has at most 20 decimal digits, so to_chars always has room here.
    std::array<char, 20> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    append(std::string_view(digits.data(), end));
}

EngineError EngineError::allocation(std::size_t bytes) noexcept {
    return compose("Cannot allocate ", bytes, " bytes to vector");
}

EngineError EngineError::too_big(std::size_t n) noexcept { return compose("Pointer size invalid, it's too big ", n); }

EngineError EngineError::zero_sized() noexcept { return compose("Cannot execute FFT on zero-sized buffers"); }

EngineError EngineError::size_multiplier(std::size_t buffer_length, std::size_t n) noexcept {
    return compose("Size ", buffer_length, " is assumed to be multiplier of ", n,
                   " to execute many DFT, but it wasn't");
}

EngineError EngineError::scratch_too_small(std::size_t required, std::size_t given) noexcept {
    return compose("Scratch buffer size must be at least ", required, " but it is ", given);
}

EngineError EngineError::samples_mismatch(std::size_t input_transforms, std::size_t output_transforms) noexcept {
    return compose("Amount of samples aren't matching (", input_transforms, ", ", output_transforms, ")");
}

EngineError EngineError::no_primitive_root(std::size_t prime) noexcept {
    return compose("Can't find the privimitive root for ", prime);
}

}  // namespace velta::fft
