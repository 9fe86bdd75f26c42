// Allocation that reports failure as a value, checked size arithmetic, and scratch views.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "complex.hpp"
#include "error.hpp"
#include "memory.hpp"

namespace velta {

// A table of `count` elements left unset, for a builder that writes it whole
// before it is read, or OutOfMemory(count) when it cannot be had (including a
// byte size that does not fit the size type).
template <class T>
Result<Table<T>> try_allocate_table(std::size_t count) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return fail(DctError::out_of_memory(count));
    try {
        return Table<T>(count);
    } catch (const std::bad_alloc&) {
        return fail(DctError::out_of_memory(count));
    } catch (const std::length_error&) {
        return fail(DctError::out_of_memory(count));
    }
}

// A zero-filled table of `count` elements, or OutOfMemory(count) as try_allocate_table.
template <class T>
Result<Table<T>> try_allocate(std::size_t count) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return fail(DctError::out_of_memory(count));
    try {
        return Table<T>(count, T{});
    } catch (const std::bad_alloc&) {
        return fail(DctError::out_of_memory(count));
    } catch (const std::length_error&) {
        return fail(DctError::out_of_memory(count));
    }
}

inline std::optional<std::size_t> checked_mul(std::size_t a, std::size_t b) {
    std::size_t product;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

inline std::optional<std::size_t> checked_add(std::size_t a, std::size_t b) {
    std::size_t sum;
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}

// The first 2*count samples of a scratch span seen as `count` complex values.
template <class T>
std::span<Complex<T>> as_complex_scratch(std::span<T> source, std::size_t count) {
    if (source.size() / 2 < count) assertion_failed("assertion failed: source.len() >= new_complex_scratch_size * 2");
    static_assert(sizeof(Complex<T>) == 2 * sizeof(T));
    return {reinterpret_cast<Complex<T>*>(source.data()), count};
}

}  // namespace velta
