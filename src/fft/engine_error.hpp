// The failure value of the FFT engine: only its display text matters to callers.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <utility>

namespace velta::fft {

class EngineError {
public:
    // A table of `bytes` bytes could not be had.
    static EngineError allocation(std::size_t bytes);
    // A size computation overflowed the size type for length `n`.
    static EngineError too_big(std::size_t n);
    static EngineError zero_sized();
    static EngineError size_multiplier(std::size_t buffer_length, std::size_t n);
    static EngineError scratch_too_small(std::size_t required, std::size_t given);
    static EngineError samples_mismatch(std::size_t input_transforms, std::size_t output_transforms);
    static EngineError no_primitive_root(std::size_t prime);

    const std::string& display() const { return text_; }

private:
    explicit EngineError(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

using Outcome = std::expected<void, EngineError>;

}  // namespace velta::fft
