// DCT-II kernels of odd prime length (and 9) by folded direct evaluation.
#pragma once

#include <cstddef>

#include "kernel_cache.hpp"
#include "kernels/constants.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_dct2_network.hpp"

namespace velta {

// Holds s = sin(pi/3) (see held_sin_pi_over_3).
template <class T>
class Dct2Kernel3 final : public FixedKernel<Dct2Kernel3<T>, T, 3> {
public:
    Dct2Kernel3() : s_(held_sin_pi_over_3<T>()) {}
    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        dct2_3(in, out, s_);
    }

private:
    T s_;
};

// Stateless: every constant is in the code.
template <class T, std::size_t N>
class FoldedDct2Kernel final : public FixedKernel<FoldedDct2Kernel<T, N>, T, N> {
public:
    template <class V>
    void transform(const V* in, V* out) const {
        folded_dct2<T, N>(in, out);
    }
};

template <class T> using Dct2Kernel5 = FoldedDct2Kernel<T, 5>;
template <class T> using Dct2Kernel7 = FoldedDct2Kernel<T, 7>;
template <class T> using Dct2Kernel9 = FoldedDct2Kernel<T, 9>;
template <class T> using Dct2Kernel11 = FoldedDct2Kernel<T, 11>;
template <class T> using Dct2Kernel13 = FoldedDct2Kernel<T, 13>;
template <class T> using Dct2Kernel17 = FoldedDct2Kernel<T, 17>;
template <class T> using Dct2Kernel19 = FoldedDct2Kernel<T, 19>;
template <class T> using Dct2Kernel23 = FoldedDct2Kernel<T, 23>;
template <class T> using Dct2Kernel29 = FoldedDct2Kernel<T, 29>;
template <class T> using Dct2Kernel31 = FoldedDct2Kernel<T, 31>;
template <class T> using Dct2Kernel37 = FoldedDct2Kernel<T, 37>;

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_ODD_DCT2_KERNELS(prefix, T)                   \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel3<T>)          \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 5>)  \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 7>)  \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 9>)  \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 11>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 13>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 17>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 19>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 23>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 29>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 31>) \
    VELTA_CACHED_KERNEL(prefix, T, FoldedDct2Kernel<T, 37>)
VELTA_ODD_DCT2_KERNELS(extern, float)
VELTA_ODD_DCT2_KERNELS(extern, double)

}  // namespace velta
