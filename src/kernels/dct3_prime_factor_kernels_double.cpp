/*
 * Expands the prime-factor DCT-III kernel macro, without a prefix, for double only.
 */
#include "kernels/dct3_kernels.hpp"

namespace velta {

VELTA_PRIME_FACTOR_DCT3_KERNELS(, double)

}  // namespace velta
