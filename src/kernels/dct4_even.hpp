// DCT-IV kernels of even length 2 to 32: the radix-2 DCT-IV steps
// (type4/radix2_steps.hpp) around the network of the fixed DCT-II kernel of
// half the length, run inline on both halves. Each gives, bit for bit, what
// Dct4MixedRadix2 (Dct4Radix2 for N divisible by 4, the same values) gives
// over that cached DCT-II kernel.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <span>

#include "kernel_cache.hpp"
#include "kernels/dct2_networks.hpp"
#include "kernels/fixed_kernel.hpp"
#include "twiddle.hpp"
#include "type4/dst_fold.hpp"
#include "type4/radix2_steps.hpp"

namespace velta {

// The pre-rotation pairs (cos, sin) of pi (2j+1) / (4N), j < N/2, then the
// state of the DCT-II network of N/2 points.
template <class T, std::size_t N>
class EvenDct4Kernel final : public FixedKernel<EvenDct4Kernel<T, N>, T, N> {
    static constexpr std::size_t half = N / 2;
    using Network = Dct2Network<T, half>;

public:
    static constexpr std::size_t kTableSize = N + Network::state_size;
    // Halves of a power of two run the split-radix network, which calls
    // nothing with a vector by value but always_inline steps.
    static constexpr bool has_wide_copy = std::has_single_bit(half);

    EvenDct4Kernel() {
        dct4_radix2::fill_pairs<T>(table_.data(), N);
        Network::fill(table_.data() + N);
    }

    std::span<const T, kTableSize> table() const { return table_; }

    // One block (V = T) or several side by side (V a vector of T), read and
    // written through Access (dst_fold.hpp).
    template <class Access = dct4_access::Direct, class V>
    void transform(const V* in, V* out) const {
        V u[N];
        dct4_radix2::pre_rotate<T, Access>(in, u, table_.data(), N);
        const T* state = table_.data() + N;
        Network::run(u, u, state);
        Network::run(u + half, u + half, state);
        dct4_radix2::assemble<T, Access>(u, out, N);
    }

private:
    std::array<T, kTableSize> table_;
};

// The 2-point DCT-IV is the rotation by pi/8 alone; its table holds the sine first.
template <class T>
class Dct4Kernel2 final : public FixedKernel<Dct4Kernel2<T>, T, 2> {
public:
    Dct4Kernel2() {
        const SinCos<T> sc = sincospi_of<T>(0.125);
        table_ = {sc.sin, sc.cos};
    }

    std::span<const T, 2> table() const { return table_; }

    // The products and the sums of the radix-2 pre-rotation, nothing else.
    template <class Access = dct4_access::Direct, class V>
    void transform(const V* in, V* out) const {
        const T s = table_[0];
        const T c = table_[1];
        const V x0 = Access::template load<T, 1>(in, 2, 0);
        const V x1 = Access::template load<T, 1>(in, 2, 1);
        Access::template store<T, 1>(out, 0, x0 * c + x1 * s);
        Access::template store<T, 1>(out, 1, x0 * s - x1 * c);
    }

private:
    std::array<T, 2> table_;
};

template <class T> using Dct4Kernel4 = EvenDct4Kernel<T, 4>;
template <class T> using Dct4Kernel6 = EvenDct4Kernel<T, 6>;
template <class T> using Dct4Kernel8 = EvenDct4Kernel<T, 8>;
template <class T> using Dct4Kernel10 = EvenDct4Kernel<T, 10>;
template <class T> using Dct4Kernel12 = EvenDct4Kernel<T, 12>;
template <class T> using Dct4Kernel14 = EvenDct4Kernel<T, 14>;
template <class T> using Dct4Kernel16 = EvenDct4Kernel<T, 16>;
template <class T> using Dct4Kernel18 = EvenDct4Kernel<T, 18>;
template <class T> using Dct4Kernel20 = EvenDct4Kernel<T, 20>;
template <class T> using Dct4Kernel22 = EvenDct4Kernel<T, 22>;
template <class T> using Dct4Kernel24 = EvenDct4Kernel<T, 24>;
template <class T> using Dct4Kernel26 = EvenDct4Kernel<T, 26>;
template <class T> using Dct4Kernel28 = EvenDct4Kernel<T, 28>;
template <class T> using Dct4Kernel30 = EvenDct4Kernel<T, 30>;
template <class T> using Dct4Kernel32 = EvenDct4Kernel<T, 32>;

// Every kernel, written once: kernel(prefix, T, K) for each kernel class K.
// The header declares them extern and the source defines them, and so for
// their DST-IV kernels (kernels/dst4.hpp).
#define VELTA_EVEN_DCT4_KERNEL_LIST(kernel, prefix, T) \
    kernel(prefix, T, Dct4Kernel2<T>)                  \
    kernel(prefix, T, EvenDct4Kernel<T, 4>)            \
    kernel(prefix, T, EvenDct4Kernel<T, 6>)            \
    kernel(prefix, T, EvenDct4Kernel<T, 8>)            \
    kernel(prefix, T, EvenDct4Kernel<T, 10>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 12>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 14>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 16>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 18>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 20>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 22>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 24>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 26>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 28>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 30>)           \
    kernel(prefix, T, EvenDct4Kernel<T, 32>)
#define VELTA_EVEN_DCT4_KERNELS(prefix, T) VELTA_EVEN_DCT4_KERNEL_LIST(VELTA_CACHED_KERNEL, prefix, T)
VELTA_EVEN_DCT4_KERNELS(extern, float)
VELTA_EVEN_DCT4_KERNELS(extern, double)

}  // namespace velta
