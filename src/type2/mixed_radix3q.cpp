/*
 * Instantiates the radix-3 odd-radix DCT-II for float and double.
 */
#include "mixed_radix3q.hpp"

namespace velta {

template class OddRadixDct2<float, Radix3Constants>;
template class OddRadixDct2<double, Radix3Constants>;

}  // namespace velta
