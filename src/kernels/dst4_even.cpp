/*
 * Instantiates the DST-IV kernels over the even DCT-IV list, for float and double.
 */
#include "kernels/dst4.hpp"

namespace velta {

VELTA_EVEN_DST4_KERNELS(, float)
VELTA_EVEN_DST4_KERNELS(, double)

}  // namespace velta
