// Allocation of the engine's tables and scratch: failure is a value, never an exception.
#pragma once

#include <cstddef>
#include <expected>
#include <limits>
#include <new>
#include <stdexcept>

#include "fft/engine_error.hpp"
#include "memory.hpp"

namespace velta::fft {

// `count` elements of the value `fill`, or the engine's allocation error.
template <class X>
std::expected<Table<X>, EngineError> allocate_filled(std::size_t count, const X& fill) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(X))
        return std::unexpected(EngineError::too_big(count));
    try {
        return Table<X>(count, fill);
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(count * sizeof(X)));
    } catch (const std::length_error&) {
        return std::unexpected(EngineError::allocation(count * sizeof(X)));
    }
}

// `count` elements left unset, for a table written whole before it is read,
// or the engine's allocation error.
template <class X>
std::expected<Table<X>, EngineError> allocate_table(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(X))
        return std::unexpected(EngineError::too_big(count));
    try {
        return Table<X>(count);
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(count * sizeof(X)));
    } catch (const std::length_error&) {
        return std::unexpected(EngineError::allocation(count * sizeof(X)));
    }
}

}  // namespace velta::fft
