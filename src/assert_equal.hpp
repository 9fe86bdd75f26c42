// Equality assertion of a constructor: a broken internal precondition, reported
// with its fixed message and the two compared values.
#pragma once

#include <cstddef>
#include <string>

#include "error.hpp"

namespace velta {

inline void assert_equal(std::size_t left, std::size_t right, const char* message) {
    if (left == right) return;
    assertion_failed(std::string(message) + "\n  left: " + std::to_string(left) + "\n right: " + std::to_string(right));
}

}  // namespace velta
