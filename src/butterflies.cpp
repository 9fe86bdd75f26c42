/*
 * Defines the float and double kernel instances that the header declares extern.
 */
#include "butterflies.hpp"

namespace velta {

VELTA_BUTTERFLY_DCT2_KERNELS(, float)
VELTA_BUTTERFLY_DCT2_KERNELS(, double)

}  // namespace velta
