// The DctPlan class: one transform planned once, run in place or from an
// input into an output array.
#pragma once

#include <cstddef>
#include <string>

#include "entry.hpp"
#include "executors.hpp"

namespace velta::python {

// Fixed at construction. The texts are the caller's, exactly as passed.
struct PlanRecord {
    PlanExecutor executor;
    std::size_t length;         // the `length` argument (coefficients for the MDCT/IMDCT)
    std::size_t input_length;   // what execute_into reads
    std::size_t output_length;  // and writes
    bool in_place;              // false for the MDCT/IMDCT, whose lengths differ
    std::string kind;
    std::string dtype;
    std::string scaling;
};

struct PlanObject {
    PyObject_HEAD
    PlanRecord record;
};

// The class, built on first use and kept for the life of the process;
// borrowed, or nullptr with an exception set.
PyTypeObject* plan_type_object();

}  // namespace velta::python
