/*
 * Instantiates the radix-7 odd-radix DCT-II for float and double.
 */
#include "mixed_radix7.hpp"

namespace velta {

template class OddRadixDct2<float, Radix7Constants>;
template class OddRadixDct2<double, Radix7Constants>;

}  // namespace velta
