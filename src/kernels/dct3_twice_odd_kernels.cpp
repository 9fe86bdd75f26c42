/*
 * Expands the twice-odd DCT-III kernel macro, without a prefix, for float and double.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_TWICE_ODD_DCT3_KERNELS(, float)
VELTA_TWICE_ODD_DCT3_KERNELS(, double)

}  // namespace velta
