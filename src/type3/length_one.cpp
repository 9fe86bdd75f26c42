/*
 * Compiles the halving length-1 DCT-III kernel for float and double.
 */
#include "type3/length_one.hpp"

namespace velta {

template class Dct3Kernel1<float>;
template class Dct3Kernel1<double>;

}  // namespace velta
