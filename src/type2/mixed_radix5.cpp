/*
 * Instantiates the radix-5 odd-radix DCT-II for float and double.
 */
#include "mixed_radix5.hpp"

namespace velta {

template class OddRadixDct2<float, Radix5Constants>;
template class OddRadixDct2<double, Radix5Constants>;

}  // namespace velta
