// Fixed-length DST-VII kernels of the lengths 2 to 8 and 16:
// X[k] = sum_n x[n] sin(pi (n+1) (2k+1) / M), M = 2N + 1, each weight
// reduced to 0 or +- one of the sines s_j = sin(j pi / M), j = 1 ... N, that
// the kernel stores. Not shared: every plan builds its own.
#pragma once

#include <array>
#include <cstddef>
#include <numeric>

#include "executor.hpp"
#include "kernels/mapped_kernel.hpp"

namespace velta {

constexpr bool is_dst7_kernel_length(std::size_t n) { return (n >= 2 && n <= 8) || n == 16; }

namespace dst7 {

template <std::size_t N>
struct Map {
    static constexpr std::size_t size = N;
    static constexpr std::size_t table_size = N;
    static constexpr std::size_t period = 2 * N + 1;

    static constexpr coefficients::Coefficient coefficient(std::size_t k, std::size_t n) {
        using namespace coefficients;
        std::size_t m = (n + 1) * (2 * k + 1) % (2 * period);
        if (m == 0 || m == period) return {};
        // sin(pi + a) = -sin(a), then sin(pi - a) = sin(a).
        const bool negative = m > period;
        if (negative) m -= period;
        return table_entry((m <= N ? m : period - m) - 1, negative);
    }

    // An input x[n] whose n + 1 shares a factor g with M meets only the angles
    // of the multiples of g, so its part of an output recurs in several: the
    // inputs of each g form one share class, their products and sums formed
    // once per block (N = 4: s_3 x[2]; N = 7: x[2] and x[5], and x[4]; N = 16:
    // the five x[3j - 1], and x[10]).
    static constexpr std::size_t share_class(std::size_t n) {
        const std::size_t g = std::gcd(n + 1, period);
        return g == 1 ? 0 : g;
    }

    // sin(j pi / M) for j = 1 ... N, from the double sinpi, rounded once to T.
    template <class T>
    static std::array<T, table_size> table();
};

}  // namespace dst7

template <class T, std::size_t N>
using Dst7Kernel = MappedKernel<T, dst7::Map<N>>;

// A new kernel of a length for which is_dst7_kernel_length holds, or
// OutOfMemory when the object cannot be allocated.
template <class T>
Result<ExecutorHandle<T>> make_dst7_kernel(std::size_t n);

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_DST7_KERNEL(prefix, T, N) VELTA_MAPPED_KERNEL(prefix, T, dst7::Map<N>)
#define VELTA_DST7_KERNELS(prefix, T) \
    VELTA_DST7_KERNEL(prefix, T, 2)   \
    VELTA_DST7_KERNEL(prefix, T, 3)   \
    VELTA_DST7_KERNEL(prefix, T, 4)   \
    VELTA_DST7_KERNEL(prefix, T, 5)   \
    VELTA_DST7_KERNEL(prefix, T, 6)   \
    VELTA_DST7_KERNEL(prefix, T, 7)   \
    VELTA_DST7_KERNEL(prefix, T, 8)   \
    VELTA_DST7_KERNEL(prefix, T, 16)  \
    prefix template Result<ExecutorHandle<T>> make_dst7_kernel<T>(std::size_t);
VELTA_DST7_KERNELS(extern, float)
VELTA_DST7_KERNELS(extern, double)

}  // namespace velta
