/*
 * Compiles the radix-9 odd-radix DCT-III for float and double here.
 */
#include "type3/mixed_radix9.hpp"

namespace velta {

template class Dct3OddRadix<float, Dct3Radix9>;
template class Dct3OddRadix<double, Dct3Radix9>;

}  // namespace velta
