/*
 * Instantiates the radix-11 odd-radix DCT-II for float and double.
 */
#include "mixed_radix11.hpp"

namespace velta {

template class OddRadixDct2<float, Radix11Constants>;
template class OddRadixDct2<double, Radix11Constants>;

}  // namespace velta
