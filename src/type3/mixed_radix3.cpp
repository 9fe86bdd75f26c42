/*
 * Compiles the radix-3 odd-radix DCT-III for float and double here.
 */
#include "type3/mixed_radix3.hpp"

namespace velta {

template class Dct3OddRadix<float, Dct3Radix3>;
template class Dct3OddRadix<double, Dct3Radix3>;

}  // namespace velta
