/*
 * Expands the VELTA_DST3_KERNELS list with an empty prefix, for float and double.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_DST3_KERNELS(, float)
VELTA_DST3_KERNELS(, double)

}  // namespace velta
