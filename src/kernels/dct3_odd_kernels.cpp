/*
 * Defines the float and double odd-length DCT-III kernels (3 to 13) that dct3_kernels.hpp declares
 * extern.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_ODD_DCT3_KERNELS(, float)
VELTA_ODD_DCT3_KERNELS(, double)

}  // namespace velta
