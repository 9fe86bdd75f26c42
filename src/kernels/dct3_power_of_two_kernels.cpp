/*
 * Expands the power-of-two DCT-III kernel macro, without a prefix, for float and double.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_POWER_OF_TWO_DCT3_KERNELS(, float)
VELTA_POWER_OF_TWO_DCT3_KERNELS(, double)

}  // namespace velta
