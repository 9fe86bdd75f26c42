/*
 * Instantiates the radix-13 odd-radix DCT-II for float and double.
 */
#include "mixed_radix13.hpp"

namespace velta {

template class OddRadixDct2<float, Radix13Constants>;
template class OddRadixDct2<double, Radix13Constants>;

}  // namespace velta
