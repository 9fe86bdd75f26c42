/*
 * Defines, for float and double, the cached prime-factor kernels declared extern.
 */
#include "kernels/dct2_prime_factor.hpp"

namespace velta {

VELTA_PRIME_FACTOR_DCT2_KERNELS(, float)
VELTA_PRIME_FACTOR_DCT2_KERNELS(, double)

}  // namespace velta
