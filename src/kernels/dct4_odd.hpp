// DCT-IV kernels of odd length.
#pragma once

#include "kernels/constants.hpp"
#include "kernels/fixed_kernel.hpp"

namespace velta {

// The DCT-IV of length 1: the sample times cos(pi/4).
template <class T>
class Dct4Kernel1 final : public FixedKernel<Dct4Kernel1<T>, T, 1> {
public:
    void transform(const T* in, T* out) const { out[0] = in[0] * sqrt_half<T>(); }
};

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_ODD_DCT4_KERNELS(prefix, T) prefix template class Dct4Kernel1<T>;
VELTA_ODD_DCT4_KERNELS(extern, float)
VELTA_ODD_DCT4_KERNELS(extern, double)

}  // namespace velta
