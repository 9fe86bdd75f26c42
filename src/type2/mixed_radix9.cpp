/*
 * Instantiates the radix-9 odd-radix DCT-II for float and double.
 */
#include "mixed_radix9.hpp"

namespace velta {

template class OddRadixDct2<float, Radix9Constants>;
template class OddRadixDct2<double, Radix9Constants>;

}  // namespace velta
