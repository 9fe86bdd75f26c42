#include "type4/odd_radix_members.hpp"

namespace velta {

VELTA_DCT4_RADIX(, 9)

}  // namespace velta
