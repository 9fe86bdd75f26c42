// The failure value of the FFT engine: only its display text matters to callers.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <string_view>

namespace velta::fft {

// Made and copied without allocating: an engine that has run out of memory
// can still report it. The text is kept in the value.
class EngineError {
public:
    // A table of `bytes` bytes could not be had.
    static EngineError allocation(std::size_t bytes) noexcept;
    // A plan refused before it was built, its memory not to be had (see
    // room.hpp): the same text, counting the samples of T asked for, as the
    // transforms' planners count them.
    template <class T>
    static EngineError no_room(std::size_t asked_bytes) noexcept {
        return allocation(asked_bytes / sizeof(T) + (asked_bytes % sizeof(T) != 0));
    }
    // A size computation overflowed the size type for length `n`.
    static EngineError too_big(std::size_t n) noexcept;
    static EngineError zero_sized() noexcept;
    static EngineError size_multiplier(std::size_t buffer_length, std::size_t n) noexcept;
    static EngineError scratch_too_small(std::size_t required, std::size_t given) noexcept;
    static EngineError samples_mismatch(std::size_t input_transforms, std::size_t output_transforms) noexcept;
    static EngineError no_primitive_root(std::size_t prime) noexcept;

    std::string_view display() const noexcept { return {text_.data(), length_}; }

private:
    template <class... Parts>
    static EngineError compose(const Parts&... parts) noexcept;
    void append(std::string_view piece) noexcept;
    void append(std::size_t number) noexcept;

    // Room for the longest text, the size-multiplier one with two numbers of
    // 20 digits: 112 characters.
    std::array<char, 112> text_{};
    std::size_t length_ = 0;
};

using Outcome = std::expected<void, EngineError>;

}  // namespace velta::fft
