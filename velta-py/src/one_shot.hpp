// The module function dct(): plan, copy, transform without the interpreter
// lock, return a new array.
#pragma once

#include "entry.hpp"

namespace velta::python {

extern PyMethodDef dct_function;

}  // namespace velta::python
