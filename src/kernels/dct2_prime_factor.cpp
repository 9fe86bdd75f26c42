#include "kernels/dct2_prime_factor.hpp"

namespace velta {

template class Dct2PrimeFactorKernel<float, 3, 4>;
template class Dct2PrimeFactorKernel<double, 3, 4>;
template class Dct2PrimeFactorKernel<float, 3, 5>;
template class Dct2PrimeFactorKernel<double, 3, 5>;
template class Dct2PrimeFactorKernel<float, 5, 4>;
template class Dct2PrimeFactorKernel<double, 5, 4>;
template class Dct2PrimeFactorKernel<float, 3, 7>;
template class Dct2PrimeFactorKernel<double, 3, 7>;
template class Dct2PrimeFactorKernel<float, 3, 8>;
template class Dct2PrimeFactorKernel<double, 3, 8>;
template class Dct2PrimeFactorKernel<float, 5, 7>;
template class Dct2PrimeFactorKernel<double, 5, 7>;
template class Dct2PrimeFactorKernel<float, 5, 6>;
template class Dct2PrimeFactorKernel<double, 5, 6>;
template class Dct2PrimeFactorKernel<float, 7, 6>;
template class Dct2PrimeFactorKernel<double, 7, 6>;
template class Dct2PrimeFactorKernel<float, 3, 16>;
template class Dct2PrimeFactorKernel<double, 3, 16>;

}  // namespace velta
