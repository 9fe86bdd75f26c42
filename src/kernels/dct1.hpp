// Fixed-length DCT-I kernels of the lengths 2 to 9 and 17. Each folds its
// block into sums s_n = x_n + x_(N-1-n) and differences t_n = x_n - x_(N-1-n)
// (the middle sample of odd N kept as it is): the even outputs are
// combinations of the sums and the middle sample, the odd outputs of the
// differences, with the weights 2 cos(pi n k / (N - 1)) reduced to 1, 2, 0,
// sqrt(2), sqrt(3) or one of the kernel's stored values. Not shared: every
// plan builds its own kernel and table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "executor.hpp"
#include "kernels/mapped_kernel.hpp"

namespace velta {

constexpr bool is_dct1_kernel_length(std::size_t n) { return (n >= 2 && n <= 9) || n == 17; }

namespace dct1 {

// The r of the stored values 2 cos(pi r / (N - 1)), in storage order; every
// other weight is a literal or one of these negated.
template <std::size_t N>
constexpr auto stored_angles() {
    if constexpr (N == 6) return std::array<std::size_t, 2>{1, 2};
    else if constexpr (N == 8) return std::array<std::size_t, 4>{1, 2, 3, 4};
    else if constexpr (N == 9) return std::array<std::size_t, 2>{1, 3};
    else if constexpr (N == 17) return std::array<std::size_t, 6>{1, 2, 3, 5, 6, 7};
    else return std::array<std::size_t, 0>{};
}

template <std::size_t N>
struct Map {
    static constexpr std::size_t size = N;
    static constexpr std::size_t table_size = stored_angles<N>().size();
    static constexpr std::size_t half = N / 2;
    static constexpr std::size_t middle = N % 2;  // 1 when the middle sample stands alone
    static constexpr std::size_t period = N - 1;  // the M of the weights' angles pi r / M

    // v = (s_0 ... s_(half-1), the middle sample for odd N, t_0 ... t_(half-1)).
    template <class T>
    static void fold(const T* in, T* v) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((v[I] = in[I] + in[N - 1 - I]), ...);
            ((v[half + middle + I] = in[I] - in[N - 1 - I]), ...);
        }(std::make_index_sequence<half>{});
        if constexpr (middle == 1) v[half] = in[half];
    }

    static constexpr coefficients::Coefficient coefficient(std::size_t k, std::size_t i) {
        const bool from_sums = i < half + middle;
        if (from_sums != (k % 2 == 0)) return {};
        const std::size_t n = from_sums ? i : i - half - middle;
        if (n == 0) return coefficients::literal(coefficients::kOne);
        return weight(n * k);
    }

    // 2 cos(pi r / M) for r = n k.
    static constexpr coefficients::Coefficient weight(std::size_t nk) {
        using namespace coefficients;
        std::size_t r = nk % (2 * period);
        if (r > period) r = 2 * period - r;
        if (const auto stored = stored_index(r)) return table_entry(*stored);
        if (const auto stored = stored_index(period - r)) return table_entry(*stored, true);
        // cos(pi - a) = -cos(a): fold r into [0, M/2].
        const bool negative = 2 * r > period;
        const std::size_t q = negative ? period - r : r;
        if (q == 0) return literal(kTwo, negative);
        if (2 * q == period) return literal(kZero);
        if (3 * q == period) return literal(kOne, negative);
        if (4 * q == period) return literal(kSqrt2, negative);
        if (6 * q == period) return literal(kSqrt3, negative);
        throw "a weight with neither a literal nor a stored value";  // stops the compilation
    }

    static constexpr std::optional<std::size_t> stored_index(std::size_t r) {
        const auto angles = stored_angles<N>();
        for (std::size_t e = 0; e < angles.size(); ++e)
            if (angles[e] == r) return e;
        return std::nullopt;
    }

    // The stored values as the planner sets them (kernels/dct1.cpp).
    template <class T>
    static std::array<T, table_size> table();
};

}  // namespace dct1

template <class T, std::size_t N>
using Dct1Kernel = MappedKernel<T, dct1::Map<N>>;

// A new kernel of a length for which is_dct1_kernel_length holds, or
// OutOfMemory when the object cannot be allocated.
template <class T>
Result<ExecutorHandle<T>> make_dct1_kernel(std::size_t n);

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_DCT1_KERNEL(prefix, T, N) VELTA_MAPPED_KERNEL(prefix, T, dct1::Map<N>)
#define VELTA_DCT1_KERNELS(prefix, T) \
    VELTA_DCT1_KERNEL(prefix, T, 2)   \
    VELTA_DCT1_KERNEL(prefix, T, 3)   \
    VELTA_DCT1_KERNEL(prefix, T, 4)   \
    VELTA_DCT1_KERNEL(prefix, T, 5)   \
    VELTA_DCT1_KERNEL(prefix, T, 6)   \
    VELTA_DCT1_KERNEL(prefix, T, 7)   \
    VELTA_DCT1_KERNEL(prefix, T, 8)   \
    VELTA_DCT1_KERNEL(prefix, T, 9)   \
    VELTA_DCT1_KERNEL(prefix, T, 17)  \
    prefix template Result<ExecutorHandle<T>> make_dct1_kernel<T>(std::size_t);
VELTA_DCT1_KERNELS(extern, float)
VELTA_DCT1_KERNELS(extern, double)

}  // namespace velta
