#include "fft/engine_error.hpp"

namespace velta::fft {
namespace {

std::string num(std::size_t value) { return std::to_string(value); }

}  // namespace

EngineError EngineError::allocation(std::size_t bytes) {
    return EngineError("Cannot allocate " + num(bytes) + " bytes to vector");
}

EngineError EngineError::too_big(std::size_t n) { return EngineError("Pointer size invalid, it's too big " + num(n)); }

EngineError EngineError::zero_sized() { return EngineError("Cannot execute FFT on zero-sized buffers"); }

EngineError EngineError::size_multiplier(std::size_t buffer_length, std::size_t n) {
    return EngineError("Size " + num(buffer_length) + " is assumed to be multiplier of " + num(n) +
                       " to execute many DFT, but it wasn't");
}

EngineError EngineError::scratch_too_small(std::size_t required, std::size_t given) {
    return EngineError("Scratch buffer size must be at least " + num(required) + " but it is " + num(given));
}

EngineError EngineError::samples_mismatch(std::size_t input_transforms, std::size_t output_transforms) {
    return EngineError("Amount of samples aren't matching (" + num(input_transforms) + ", " + num(output_transforms) +
                       ")");
}

EngineError EngineError::no_primitive_root(std::size_t prime) {
    return EngineError("Can't find the privimitive root for " + num(prime));
}

}  // namespace velta::fft
