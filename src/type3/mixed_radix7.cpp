/*
 * Compiles the radix-7 odd-radix DCT-III for float and double here.
 */
#include "type3/mixed_radix7.hpp"

namespace velta {

template class Dct3OddRadix<float, Dct3Radix7>;
template class Dct3OddRadix<double, Dct3Radix7>;

}  // namespace velta
