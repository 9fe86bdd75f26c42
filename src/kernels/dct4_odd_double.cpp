#include "kernels/dct4_odd.hpp"

namespace velta {

VELTA_ODD_DCT4_KERNELS(, double)

}  // namespace velta
