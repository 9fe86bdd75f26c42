// DCT-II kernels of length N = 2M, M odd, by one even-odd butterfly around two
// M-point transforms:
//   sigma_n = x_n + x_{N-1-n},  delta_n = e_n (x_n - x_{N-1-n}) sqrt(1/2)
//   (e_n = +1 for n = 0, 3 mod 4, else -1, taken by subtracting the other way round)
//   S = DCT-II_M(sigma), D = DCT-II_M(delta)
//   X_{2k} = S_k, X_M = D_0, X_{M-2r} = D_r + D_{M-r}, X_{M+2r} = D_r - D_{M-r}  (r = 1 .. (M-1)/2)
#pragma once

#include <cstddef>

#include "kernel_cache.hpp"
#include "kernels/constants.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_dct2_network.hpp"

namespace velta {

// `transform_half(V* v)` runs the M-point DCT-II in place. `in` may equal
// `out`. The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t M, class V, class Half>
inline void butterfly_dct2(const V* in, V* out, Half&& transform_half) {
    static_assert(M % 2 == 1);
    constexpr std::size_t n = 2 * M;
    V sums[M];
    V differences[M];
    for (std::size_t i = 0; i < M; ++i) {
        sums[i] = in[i] + in[n - 1 - i];
        const bool positive = i % 4 == 0 || i % 4 == 3;
        const V difference = positive ? in[i] - in[n - 1 - i] : in[n - 1 - i] - in[i];
        differences[i] = difference * sqrt_half<T>();
    }
    transform_half(sums);
    transform_half(differences);
    const V* s = sums;
    const V* d = differences;
    for (std::size_t k = 0; k < M; ++k) out[2 * k] = s[k];
    out[M] = d[0];
    for (std::size_t r = 1; r <= (M - 1) / 2; ++r) {
        out[M - 2 * r] = d[r] + d[M - r];
        out[M + 2 * r] = d[r] - d[M - r];
    }
}

// The 6-point DCT-II: the butterfly around two 3-point ones with s = sin(pi/3).
template <class T, class V>
inline void dct2_6(const V* in, V* out, T s) {
    butterfly_dct2<T, 3>(in, out, [s](V* v) { dct2_3(v, v, s); });
}

// The DCT-II of 2M points, M >= 5: the butterfly around two folded direct evaluations.
template <class T, std::size_t M, class V>
inline void dct2_twice_odd(const V* in, V* out) {
    butterfly_dct2<T, M>(in, out, [](V* v) { folded_dct2<T, M>(v, v); });
}

// Holds s = sin(pi/3) for its 3-point halves (see held_sin_pi_over_3).
template <class T>
class Dct2Kernel6 final : public FixedKernel<Dct2Kernel6<T>, T, 6> {
public:
    Dct2Kernel6() : s_(held_sin_pi_over_3<T>()) {}
    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        dct2_6(in, out, s_);
    }

private:
    T s_;
};

// Stateless: the halves are the folded direct evaluation of M points.
template <class T, std::size_t M>
class ButterflyDct2Kernel final : public FixedKernel<ButterflyDct2Kernel<T, M>, T, 2 * M> {
public:
    template <class V>
    void transform(const V* in, V* out) const {
        dct2_twice_odd<T, M>(in, out);
    }
};

template <class T> using Dct2Kernel10 = ButterflyDct2Kernel<T, 5>;
template <class T> using Dct2Kernel14 = ButterflyDct2Kernel<T, 7>;
template <class T> using Dct2Kernel18 = ButterflyDct2Kernel<T, 9>;
template <class T> using Dct2Kernel22 = ButterflyDct2Kernel<T, 11>;
template <class T> using Dct2Kernel26 = ButterflyDct2Kernel<T, 13>;

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_BUTTERFLY_DCT2_KERNELS(prefix, T)                \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel6<T>)             \
    VELTA_CACHED_KERNEL(prefix, T, ButterflyDct2Kernel<T, 5>)  \
    VELTA_CACHED_KERNEL(prefix, T, ButterflyDct2Kernel<T, 7>)  \
    VELTA_CACHED_KERNEL(prefix, T, ButterflyDct2Kernel<T, 9>)  \
    VELTA_CACHED_KERNEL(prefix, T, ButterflyDct2Kernel<T, 11>) \
    VELTA_CACHED_KERNEL(prefix, T, ButterflyDct2Kernel<T, 13>)
VELTA_BUTTERFLY_DCT2_KERNELS(extern, float)
VELTA_BUTTERFLY_DCT2_KERNELS(extern, double)

}  // namespace velta
