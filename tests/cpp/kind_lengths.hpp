// A row of the sweeps that run every built kind at a list of lengths: each
// kind adds its row, one line, to the tables of those tests.
#pragma once

#include <cstddef>
#include <vector>

#include "executor.hpp"

namespace velta::testing {

struct KindLengths {
    TransformType kind;
    const char* name;
    std::vector<std::size_t> lengths;
};

}  // namespace velta::testing
