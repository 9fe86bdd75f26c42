// A row of the sweeps that run every built kind at a list of lengths: each
// kind adds its row, one line, to the tables of those tests.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "executor.hpp"

namespace velta::testing {

struct KindLengths {
    TransformType kind;
    const char* name;
    std::vector<std::size_t> lengths;
};

// A row as tests name it in their lists and failures.
inline void PrintTo(const KindLengths& row, std::ostream* os) { *os << row.name; }

}  // namespace velta::testing
