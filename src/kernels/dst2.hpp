// Fixed-length DST-II kernels of the lengths 2 to 9 and 16. Unlike the DCT-II
// kernels they are not shared: every plan builds its own, with its own copy
// of the state.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "error.hpp"
#include "executor.hpp"
#include "kernels/dst2_blocks.hpp"
#include "kernels/fixed_kernel.hpp"

namespace velta {

constexpr bool is_dst2_kernel_length(std::size_t n) { return (n >= 2 && n <= 9) || n == 16; }

namespace dst2 {

// Number of state values: (cos, sin) pairs of the angles in dst2.cpp.
constexpr std::size_t state_size(std::size_t n) {
    switch (n) {
        case 4: return 2;
        case 5: return 4;
        case 6: return 2;
        case 7: return 6;
        case 8: return 6;
        case 9: return 8;
        case 16: return 16;
        default: return 0;
    }
}

}  // namespace dst2

template <class T, std::size_t N>
class Dst2Kernel final : public FixedKernel<Dst2Kernel<T, N>, T, N> {
    static_assert(is_dst2_kernel_length(N));

public:
    static constexpr std::size_t kStateSize = dst2::state_size(N);

    // Double precision computes the state with sincospi; single precision
    // copies stored constants.
    Dst2Kernel();

    std::span<const T, kStateSize> state() const { return state_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        dst2::Block<N>::run(in, out, state_.data());
    }

private:
    std::array<T, kStateSize> state_;
};

// A new kernel of a length for which is_dst2_kernel_length holds, or
// OutOfMemory(1) when the object cannot be allocated.
template <class T>
Result<ExecutorHandle<T>> make_dst2_kernel(std::size_t n);

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_DST2_KERNELS(prefix, T)          \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 2>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 3>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 4>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 5>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 6>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 7>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 8>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 9>)  \
    VELTA_KERNEL(prefix, T, Dst2Kernel<T, 16>) \
    prefix template Result<ExecutorHandle<T>> make_dst2_kernel<T>(std::size_t);
VELTA_DST2_KERNELS(extern, float)
VELTA_DST2_KERNELS(extern, double)

}  // namespace velta
