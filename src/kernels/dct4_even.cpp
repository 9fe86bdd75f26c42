/*
 * Defines the even-length DCT-IV kernels, for float and double, that the header declares extern.
 */
#include "kernels/dct4_even.hpp"

namespace velta {

VELTA_EVEN_DCT4_KERNELS(, float)
VELTA_EVEN_DCT4_KERNELS(, double)

}  // namespace velta
