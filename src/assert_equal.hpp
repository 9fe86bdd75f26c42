// Equality assertion of a constructor: a broken internal precondition, reported
// with its fixed message and the two compared values.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "error.hpp"

namespace velta {

inline void assert_equal(std::size_t left, std::size_t right, const char* message) {
    if (left == right) return;
    assertion_failed(std::string(message) + "\n  left: " + std::to_string(left) + "\n right: " + std::to_string(right));
}

// The same with a message that names computed values: it is formed only when
// the assertion fails, so a constructor that passes allocates no text.
template <class Message>
    requires std::is_invocable_r_v<std::string, Message>
void assert_equal(std::size_t left, std::size_t right, Message message) {
    if (left != right) assert_equal(left, right, message().c_str());
}

}  // namespace velta
