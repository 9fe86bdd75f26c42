/*
 * Defines, for float and double, the split-radix kernels of 2 to 64 points and the stages of 128
 * to 512 points.
 */
#include "kernels/dct2_power_of_two.hpp"

namespace velta {

template class SplitRadixDct2Kernel<float, 2>;
template class SplitRadixDct2Kernel<double, 2>;
template class SplitRadixDct2Kernel<float, 4>;
template class SplitRadixDct2Kernel<double, 4>;
template class SplitRadixDct2Kernel<float, 8>;
template class SplitRadixDct2Kernel<double, 8>;
template class SplitRadixDct2Kernel<float, 16>;
template class SplitRadixDct2Kernel<double, 16>;
template class SplitRadixDct2Kernel<float, 32>;
template class SplitRadixDct2Kernel<double, 32>;
template class SplitRadixDct2Kernel<float, 64>;
template class SplitRadixDct2Kernel<double, 64>;
// From 128 each length is one split-radix step over shared shorter kernels: 128 runs over the 64-
// and 32-point kernels.
template class SplitRadixDct2Stage<float, 128>;
template class SplitRadixDct2Stage<double, 128>;
template class SplitRadixDct2Stage<float, 256>;
template class SplitRadixDct2Stage<double, 256>;
template class SplitRadixDct2Stage<float, 512>;
template class SplitRadixDct2Stage<double, 512>;

}  // namespace velta
