#include "kernels/dct2_odd.hpp"

namespace velta {

template class Dct2Kernel3<float>;
template class Dct2Kernel3<double>;
template class FoldedDct2Kernel<float, 5>;
template class FoldedDct2Kernel<double, 5>;
template class FoldedDct2Kernel<float, 7>;
template class FoldedDct2Kernel<double, 7>;
template class FoldedDct2Kernel<float, 9>;
template class FoldedDct2Kernel<double, 9>;
template class FoldedDct2Kernel<float, 11>;
template class FoldedDct2Kernel<double, 11>;
template class FoldedDct2Kernel<float, 13>;
template class FoldedDct2Kernel<double, 13>;
template class FoldedDct2Kernel<float, 17>;
template class FoldedDct2Kernel<double, 17>;
template class FoldedDct2Kernel<float, 19>;
template class FoldedDct2Kernel<double, 19>;
template class FoldedDct2Kernel<float, 23>;
template class FoldedDct2Kernel<double, 23>;
template class FoldedDct2Kernel<float, 29>;
template class FoldedDct2Kernel<double, 29>;
template class FoldedDct2Kernel<float, 31>;
template class FoldedDct2Kernel<double, 31>;
template class FoldedDct2Kernel<float, 37>;
template class FoldedDct2Kernel<double, 37>;

}  // namespace velta
