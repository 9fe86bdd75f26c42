// DCT-IV kernels of odd length: 1; the odd-radix step over blocks of one
// sample for 3 to 29; and 27 as the radix-3 step over three inline 9-point
// ones (type4/odd_radix_step.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "kernel_cache.hpp"
#include "kernels/constants.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_dct2_network.hpp"
#include "lanes.hpp"
#include "twiddle.hpp"
#include "type4/dst_fold.hpp"
#include "type4/odd_radix_step.hpp"
#include "unroll.hpp"

namespace velta {

// The DCT-IV of length 1: the sample times cos(pi/4).
template <class T>
class Dct4Kernel1 final : public FixedKernel<Dct4Kernel1<T>, T, 1> {
public:
    template <class Access = dct4_access::Direct, class V>
    void transform(const V* in, V* out) const {
        Access::template store<T, 1>(out, 0, Access::template load<T, 1>(in, 1, 0) * sqrt_half<T>());
    }
};

namespace odd_dct4 {

// cos and sin of pi d / (2N), d = 1 .. (N-1)/2, as the constants C_a and S_a
// of pi a / N: an even d = 2a gives (C_a, S_a), an odd d = N - 2a gives (S_a, C_a).
template <class T, std::size_t N>
constexpr T rotation(std::size_t d, bool cosine) {
    const bool even = d % 2 == 0;
    const std::size_t a = even ? d / 2 : (N - d) / 2;
    return cosine == even ? odd_dct2::cos_constant<T, N>(a) : odd_dct2::sin_constant<T, N>(a);
}

// The odd-radix step with p = N over N blocks of one sample, whose DCT-IV,
// the product by sqrt(1/2), is taken into the fold. `in` may equal `out`.
// The samples V are T, or several blocks side by side in lanes, read and
// written through Access (dst_fold.hpp).
template <class T, std::size_t N, class Access = dct4_access::Direct, class V>
[[gnu::always_inline]] inline void transform(const V* in, V* out) {
    constexpr std::size_t h = (N - 1) / 2;
    const T a = sqrt_half<T>();
    std::array<V, h> sums;
    std::array<V, h> differences;
    std::array<T, h> cosines;
    std::array<T, h> sines;
    auto x = [in](std::size_t i) __attribute__((always_inline)) { return Access::template load<T, 1>(in, N, i); };
    for_each_index<h>([&](auto t) __attribute__((always_inline)) {
        constexpr std::size_t d = h - decltype(t)::value;
        sums[t] = a * (x(t) + x(N - 1 - t));
        differences[t] = a * (x(t) - x(N - 1 - t));
        cosines[t] = rotation<T, N>(d, true);
        sines[t] = rotation<T, N>(d, false);
    });
    const auto row = dct4_odd_radix::combine<T, N>(a * x(h), sums, differences, cosines, sines);
    Access::template store<T, 1>(out, 0, row.first);
    for_each_index<h>([&](auto a0) __attribute__((always_inline)) {
        Access::template store<T, 1>(out, 2 * a0 + 2, row.ahead[a0]);
        Access::template store<T, 1>(out, 2 * a0 + 1, row.behind[a0]);
    });
}

}  // namespace odd_dct4

// Stateless: every constant is in the code.
template <class T, std::size_t N>
class OddDct4Kernel final : public FixedKernel<OddDct4Kernel<T, N>, T, N> {
public:
    // One block (V = T) or several side by side (V a vector of T), read and
    // written through Access (dst_fold.hpp).
    template <class Access = dct4_access::Direct, class V>
    void transform(const V* in, V* out) const {
        odd_dct4::transform<T, N, Access>(in, out);
    }
};

// Holds the radix-3 step's rotation pairs (cos, sin) of pi (2i+1) / 54, i < 9.
template <class T>
class Dct4Kernel27 final : public FixedKernel<Dct4Kernel27<T>, T, 27> {
public:
    // Each pair from sincospi at (2i+1)/54, formed in double (and rounded to
    // single for the single table), as it comes: cosine, then sine.
    Dct4Kernel27() {
        for (std::size_t i = 0; i < 9; ++i) {
            const SinCos<T> sc = sincospi_of<T>(static_cast<double>(2 * i + 1) / 54.0);
            table_[2 * i] = sc.cos;
            table_[2 * i + 1] = sc.sin;
        }
    }

    std::span<const T, 18> table() const { return table_; }

    // One block (V = T) or several side by side (V a vector of T), read and
    // written through Access (dst_fold.hpp).
    template <class Access = dct4_access::Direct, class V>
    void transform(const V* in, V* out) const {
        V u[27];
        dct4_odd_radix::fold<T, 3, Access>(in, u, 9);
        for (std::size_t b = 0; b < 3; ++b) odd_dct4::transform<T, 9>(u + 9 * b, u + 9 * b);
        const T* table = table_.data();
        dct4_odd_radix::combine_all_rows<T, 3, Access>(
            u, out, 9, [table]<std::size_t Width>(std::size_t, std::size_t i) __attribute__((always_inline)) {
                if constexpr (Width == 1) {
                    return std::pair{table[2 * i], table[2 * i + 1]};
                } else {
                    const auto first = lanes::load(table + 2 * i);
                    const auto second = lanes::load(table + 2 * i + Width);
                    return std::pair{lanes::even_lanes<T>(first, second), lanes::odd_lanes<T>(first, second)};
                }
            });
    }

private:
    std::array<T, 18> table_;
};

template <class T> using Dct4Kernel3 = OddDct4Kernel<T, 3>;
template <class T> using Dct4Kernel5 = OddDct4Kernel<T, 5>;
template <class T> using Dct4Kernel7 = OddDct4Kernel<T, 7>;
template <class T> using Dct4Kernel9 = OddDct4Kernel<T, 9>;
template <class T> using Dct4Kernel11 = OddDct4Kernel<T, 11>;
template <class T> using Dct4Kernel13 = OddDct4Kernel<T, 13>;
template <class T> using Dct4Kernel17 = OddDct4Kernel<T, 17>;
template <class T> using Dct4Kernel19 = OddDct4Kernel<T, 19>;
template <class T> using Dct4Kernel23 = OddDct4Kernel<T, 23>;
template <class T> using Dct4Kernel29 = OddDct4Kernel<T, 29>;

// Every kernel, written once: kernel(prefix, T, K) for each kernel class K.
// The header declares them extern and the source defines them, and so for
// their DST-IV kernels (kernels/dst4.hpp).
#define VELTA_ODD_DCT4_KERNEL_LIST(kernel, prefix, T) \
    kernel(prefix, T, Dct4Kernel1<T>)                 \
    kernel(prefix, T, OddDct4Kernel<T, 3>)            \
    kernel(prefix, T, OddDct4Kernel<T, 5>)            \
    kernel(prefix, T, OddDct4Kernel<T, 7>)            \
    kernel(prefix, T, OddDct4Kernel<T, 9>)            \
    kernel(prefix, T, OddDct4Kernel<T, 11>)           \
    kernel(prefix, T, OddDct4Kernel<T, 13>)           \
    kernel(prefix, T, OddDct4Kernel<T, 17>)           \
    kernel(prefix, T, OddDct4Kernel<T, 19>)           \
    kernel(prefix, T, OddDct4Kernel<T, 23>)           \
    kernel(prefix, T, OddDct4Kernel<T, 29>)           \
    kernel(prefix, T, Dct4Kernel27<T>)
#define VELTA_ODD_DCT4_KERNELS(prefix, T) VELTA_ODD_DCT4_KERNEL_LIST(VELTA_CACHED_KERNEL, prefix, T)
VELTA_ODD_DCT4_KERNELS(extern, float)
VELTA_ODD_DCT4_KERNELS(extern, double)

}  // namespace velta
