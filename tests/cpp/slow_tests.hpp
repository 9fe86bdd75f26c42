// Whether the long sweeps run in full: the sanitizer run sets
// VELTA_SLOW_TESTS=0, and they then run on a sample or not at all.
#pragma once

#include <cstdlib>
#include <string>

namespace velta::testing {

inline bool slow_tests_enabled() {
    const char* flag = std::getenv("VELTA_SLOW_TESTS");
    return flag == nullptr || std::string(flag) != "0";
}

}  // namespace velta::testing
