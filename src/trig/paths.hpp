// Which evaluation path an argument takes in the trigonometry of pi*x.
// For the tests' counts of fast and accurate evaluations; the library's own
// functions never report it (the path is computed beside the value and dropped
// by the optimiser in the public functions).
#pragma once

#include "trig/double_double.hpp"

namespace velta::trig {

enum class Path : unsigned char {
    Exact,     // a case settled from the bits: zero, integer, half-integer, pole, NaN, infinity, huge
    Direct,    // a formula kept without a rounding test (the very small and tiny arguments)
    Fast,      // the fast approximation, kept because its rounding test passed
    Accurate,  // the rounding test failed: the accurate double-double evaluation ran
};

Path sincospi_path(double x);
Path cospi_path(double x);
Path sinpi_path(double x);
Path tanpi_path(double x);

// The accurate tangent for the reduced argument h and the table
// entry (t_lo, t_hi); internal, exposed for the tests.
DoubleDouble tanpi_slow(double h, double t_lo, double t_hi);

}  // namespace velta::trig
