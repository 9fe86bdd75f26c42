// The batch contract, written once: buffer checks in their fixed order, one
// scratch per call, and the per-block loop. An executor derives from
// BatchExecutor<Self, T> and supplies
//     std::size_t length() const;            std::size_t scratch_length() const;
//     R transform_block(std::span<const T> in, std::span<T> out, std::span<T> scratch) const;
// where R is void (a block cannot fail) or Status (the first failure ends the call).
// In place, `in` and `out` are the same samples; otherwise they do not overlap.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <type_traits>

#include "executor.hpp"
#include "memory.hpp"
#include "util.hpp"

namespace velta {

// Checks of the in-place operations: the multiple first, then the scratch.
inline Status check_in_place(std::size_t data_length, std::size_t n, std::size_t scratch_given,
                             std::size_t scratch_required) {
    const bool multiple = n == 0 ? data_length == 0 : data_length % n == 0;
    if (!multiple) return fail(DctError::invalid_size_multiplier(data_length, n));
    if (scratch_given < scratch_required) return fail(DctError::invalid_scratch_size(scratch_required, scratch_given));
    return {};
}

// Size checks of the out-of-place operations: input multiple, output multiple, equal lengths.
inline Status check_out_of_place_sizes(std::size_t input_length, std::size_t output_length, std::size_t n) {
    auto multiple = [n](std::size_t length) { return n == 0 ? length == 0 : length % n == 0; };
    if (!multiple(input_length)) return fail(DctError::invalid_size_multiplier(input_length, n));
    // Equal lengths need one division, not two: the output is then a multiple too.
    if (output_length != input_length && !multiple(output_length))
        return fail(DctError::invalid_size_multiplier(output_length, n));
    if (input_length != output_length)
        return fail(DctError::out_of_place_size_doesnt_match(input_length, output_length));
    return {};
}

inline Status check_out_of_place(std::size_t input_length, std::size_t output_length, std::size_t n,
                                 std::size_t scratch_given, std::size_t scratch_required) {
    if (auto sizes = check_out_of_place_sizes(input_length, output_length, n); !sizes) return sizes;
    if (scratch_given < scratch_required) return fail(DctError::invalid_scratch_size(scratch_required, scratch_given));
    return {};
}

// Runs `body` with a scratch of `count` elements, or returns OutOfMemory(count).
// The scratch comes from the calling thread's block cache (memory.hpp), so a
// loop of calls reuses one block instead of touching fresh pages each time.
// It holds whatever its last user left: like a caller's scratch, no executor
// reads a scratch element it has not written in the same call.
template <class T, class Body>
Status with_scratch(std::size_t count, Body&& body) {
    if (count == 0) return body(std::span<T>{});
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return fail(DctError::out_of_memory(count));
    const std::size_t bytes = count * sizeof(T);
    T* const scratch = static_cast<T*>(acquire_block(bytes));
    if (scratch == nullptr) return fail(DctError::out_of_memory(count));
    struct Release {
        T* block;
        std::size_t bytes;
        ~Release() { release_block(block, bytes); }
    } release{scratch, bytes};
    return body(std::span<T>(scratch, count));
}

template <class Self, class T>
class BatchExecutor : public DctExecutor<T> {
public:
    Status execute(std::span<T> data) const override {
        return with_scratch<T>(self().scratch_length(),
                               [&](std::span<T> scratch) { return execute_with_scratch(data, scratch); });
    }

    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        const std::size_t n = self().length();
        if (auto checked = check_in_place(data.size(), n, scratch.size(), self().scratch_length()); !checked)
            return checked;
        for (std::size_t start = 0; start < data.size(); start += n) {
            const std::span<T> block = data.subspan(start, n);
            auto status = run_block([&] { return self().transform_block(block, block, scratch); });
            if (!status) return status;
        }
        return {};
    }

    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        return with_scratch<T>(self().scratch_length(), [&](std::span<T> scratch) {
            return execute_out_of_place_with_scratch(input, output, scratch);
        });
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        const std::size_t n = self().length();
        if (auto checked = check_out_of_place(input.size(), output.size(), n, scratch.size(), self().scratch_length());
            !checked)
            return checked;
        for (std::size_t start = 0; start < input.size(); start += n) {
            auto status = run_block([&] {
                return self().transform_block(input.subspan(start, n), output.subspan(start, n), scratch);
            });
            if (!status) return status;
        }
        return {};
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    // Lets a block function return void (cannot fail) or Status.
    template <class Block>
    static Status run_block(Block&& block) {
        if constexpr (std::is_void_v<decltype(block())>) {
            block();
            return {};
        } else {
            return block();
        }
    }
};

}  // namespace velta
