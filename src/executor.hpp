// The interface every one-dimensional transform implements, and its handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "error.hpp"

namespace velta {

// Every operation transforms each block of length() consecutive elements in
// turn; a buffer of k blocks (k >= 0) is one call.
template <class T>
class DctExecutor {
public:
    virtual ~DctExecutor() = default;

    // In place, with a scratch the call obtains for itself (see with_scratch).
    virtual Status execute(std::span<T> data) const = 0;
    // In place with caller scratch of at least scratch_length() elements.
    virtual Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const = 0;
    // From input into output (equal lengths), allocating scratch; input is never written.
    virtual Status execute_out_of_place(std::span<const T> input, std::span<T> output) const = 0;
    virtual Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                     std::span<T> scratch) const = 0;
    virtual std::size_t length() const = 0;
    virtual std::size_t scratch_length() const = 0;
};

// Shared ownership of an immutable executor; copies share it, with an atomic count.
template <class T>
using ExecutorHandle = std::shared_ptr<const DctExecutor<T>>;

// A new executor behind its handle, or OutOfMemory(1) when the object (or
// anything its constructor allocates) cannot be had: no allocation failure
// leaves the library as an exception.
template <class Executor, class... Args>
Result<std::shared_ptr<const Executor>> make_executor(Args&&... args) noexcept {
    try {
        return std::make_shared<const Executor>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return fail(DctError::out_of_memory(1));
    }
}

enum class TransformType : std::uint8_t {
    Dct1,
    Dst1,
    Dct2,
    Dct3,
    Dct4,
    Dst2,
    Dst3,
    Dst4,
    Dct5,
    Dst5,
    Dct6,
    Dst6,
    Dct7,
    Dst7,
    Dct8,
    Dst8,
};

}  // namespace velta
