/*
 * Defines the float and double composite DCT-III kernels (12, 20, 24, 28, 36) that
 * dct3_kernels.hpp declares extern.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_COMPOSITE_DCT3_KERNELS(, float)
VELTA_COMPOSITE_DCT3_KERNELS(, double)

}  // namespace velta
