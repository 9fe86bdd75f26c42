// The DctPlan2D class: two plans of one dtype run over the rows and the
// columns of a flat row-major image, the result left transposed.
#pragma once

#include "entry.hpp"

namespace velta::python {

// The class, built on first use and kept for the life of the process;
// borrowed, or nullptr with an exception set.
PyTypeObject* plan2d_type_object();

}  // namespace velta::python
