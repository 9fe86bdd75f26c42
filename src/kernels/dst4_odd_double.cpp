#include "kernels/dst4.hpp"

namespace velta {

VELTA_ODD_DST4_KERNELS(, double)

}  // namespace velta
