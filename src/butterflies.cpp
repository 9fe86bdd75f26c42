#include "butterflies.hpp"

namespace velta {

template class Dct2Kernel6<float>;
template class Dct2Kernel6<double>;
template class ButterflyDct2Kernel<float, 5>;
template class ButterflyDct2Kernel<double, 5>;
template class ButterflyDct2Kernel<float, 7>;
template class ButterflyDct2Kernel<double, 7>;
template class ButterflyDct2Kernel<float, 9>;
template class ButterflyDct2Kernel<double, 9>;
template class ButterflyDct2Kernel<float, 11>;
template class ButterflyDct2Kernel<double, 11>;
template class ButterflyDct2Kernel<float, 13>;
template class ButterflyDct2Kernel<double, 13>;

}  // namespace velta
