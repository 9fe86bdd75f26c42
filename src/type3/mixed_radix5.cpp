/*
 * Compiles the radix-5 odd-radix DCT-III for float and double here.
 */
#include "type3/mixed_radix5.hpp"

namespace velta {

template class Dct3OddRadix<float, Dct3Radix5>;
template class Dct3OddRadix<double, Dct3Radix5>;

}  // namespace velta
