/*
 * Defines the float cached power-of-two kernels the header declares extern.
 */
#include "kernels/dct2_power_of_two.hpp"

namespace velta {

VELTA_POWER_OF_TWO_DCT2_KERNELS(, float)

}  // namespace velta
