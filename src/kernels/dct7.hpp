// Fixed-length DCT-VII kernels of the lengths 2, 3, 4 and 8:
// X[k] = x[0]/2 + sum_(n>=1) x[n] cos(pi n (2k+1) / M), M = 2N - 1, each
// weight reduced to +-1 or +- one of the cosines c_j = cos(j pi / M),
// j = 1 ... N-1, that the kernel stores. Not shared: every plan builds its own.
#pragma once

#include <array>
#include <cstddef>
#include <numeric>

#include "executor.hpp"
#include "kernels/mapped_kernel.hpp"

namespace velta {

constexpr bool is_dct7_kernel_length(std::size_t n) { return n == 2 || n == 3 || n == 4 || n == 8; }

namespace dct7 {

template <std::size_t N>
struct Map {
    static constexpr std::size_t size = N;
    static constexpr std::size_t table_size = N - 1;
    static constexpr std::size_t period = 2 * N - 1;

    static constexpr coefficients::Coefficient coefficient(std::size_t k, std::size_t n) {
        using namespace coefficients;
        // x[0]/2 is formed as x[0] * 0.5 and enters every output.
        if (n == 0) return literal(kHalf);
        std::size_t m = n * (2 * k + 1) % (2 * period);
        if (m > period) m = 2 * period - m;
        if (m == 0) return literal(kOne);
        if (m == period) return literal(kOne, true);
        if (m < N) return table_entry(m - 1);
        return table_entry(period - m - 1, true);
    }

    // An input x[n] whose n shares a factor g with M meets only the angles of
    // the multiples of g, so its part of an output recurs in several: the
    // inputs of each g form one share class, their products and sums formed
    // once per block (N = 8: x[3] and x[6], and x[5]).
    static constexpr std::size_t share_class(std::size_t n) {
        const std::size_t g = std::gcd(n, period);
        return n == 0 || g == 1 ? 0 : g;
    }

    // cos(j pi / M) for j = 1 ... N-1, from the double cospi, rounded once to T.
    template <class T>
    static std::array<T, table_size> table();
};

}  // namespace dct7

template <class T, std::size_t N>
using Dct7Kernel = MappedKernel<T, dct7::Map<N>>;

// A new kernel of a length for which is_dct7_kernel_length holds, or
// OutOfMemory when the object cannot be allocated.
template <class T>
Result<ExecutorHandle<T>> make_dct7_kernel(std::size_t n);

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_DCT7_KERNEL(prefix, T, N) VELTA_MAPPED_KERNEL(prefix, T, dct7::Map<N>)
#define VELTA_DCT7_KERNELS(prefix, T) \
    VELTA_DCT7_KERNEL(prefix, T, 2)   \
    VELTA_DCT7_KERNEL(prefix, T, 3)   \
    VELTA_DCT7_KERNEL(prefix, T, 4)   \
    VELTA_DCT7_KERNEL(prefix, T, 8)   \
    prefix template Result<ExecutorHandle<T>> make_dct7_kernel<T>(std::size_t);
VELTA_DCT7_KERNELS(extern, float)
VELTA_DCT7_KERNELS(extern, double)

}  // namespace velta
