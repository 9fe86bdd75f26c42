/*
 * Defines, for float and double, the cached odd-length kernels declared extern.
 */
#include "kernels/dct2_odd.hpp"

namespace velta {

VELTA_ODD_DCT2_KERNELS(, float)
VELTA_ODD_DCT2_KERNELS(, double)

}  // namespace velta
