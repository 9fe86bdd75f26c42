// Radix-6 DCT-II kernels (radix6_step.hpp): 36 over six inline 6-point
// butterflies, 216 a stage over the shared 36-point kernel with a 216-element
// work area (the caller's scratch in execute_with_scratch).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

#include "butterflies.hpp"
#include "executor.hpp"
#include "kernel_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/radix6_step.hpp"

namespace velta {

// The radix-6 table rows of length n (n/6 rows of radix6::row_width values).
// Double: sincospi at the doubles nearest k f/(2n), k = 1, 2, 3, 5, sines
// times the double nearest sqrt(3). Single: the same at the single-precision
// quotients (k f)/(2n), with the float nearest sqrt(3).
template <class T>
void fill_radix6_rows(std::size_t n, std::span<T> out);

// Holds six rows, then sin(pi/3) for its 6-point transforms.
template <class T>
class Dct2Kernel36 final : public FixedKernel<Dct2Kernel36<T>, T, 36> {
public:
    static constexpr std::size_t kStateSize = 6 * radix6::row_width + 1;

    Dct2Kernel36();

    std::span<const T, kStateSize> state() const { return state_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        const T s = state_[kStateSize - 1];
        radix6::step<T, 6>(in, out, state_.data(), [s](const V* inner_in, V* inner_out) { dct2_6(inner_in, inner_out, s); });
    }

private:
    std::array<T, kStateSize> state_;
};

// Folds into six 36-point blocks in its work area, transforms them with one
// call of the shared 36-point kernel, and recombines. Reports a scratch of
// 216, which execute_with_scratch requires and works in; several blocks side
// by side work in a stack area of their own.
template <class T>
class Dct2Kernel216 final : public FixedKernel<Dct2Kernel216<T>, T, 216, 216, KernelScratch::WorkArea> {
public:
    static constexpr std::size_t kTableSize = 36 * radix6::row_width;

    Dct2Kernel216();

    const std::shared_ptr<const Dct2Kernel36<T>>& inner() const { return inner_; }
    std::span<const T, kTableSize> table() const { return rows_; }

    // One block in `work` (216 samples), or several side by side in lanes.
    template <class V>
    void transform(const V* in, V* out, V* work) const {
        radix6::fold<T, 36>(in, rows_.data(), work);
        if constexpr (std::is_same_v<V, T>) {
            inner_->transform_strided(work, 6, 36, nullptr);
        } else {
            for (std::size_t b = 0; b < 6; ++b) inner_->network(work + 36 * b, work + 36 * b);
        }
        radix6::recombine<T, 36>(work, out);
    }
    template <class V>
    void transform(const V* in, V* out) const {
        V work[216];
        transform(in, out, work);
    }

private:
    std::shared_ptr<const Dct2Kernel36<T>> inner_;
    std::array<T, kTableSize> rows_;
};

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_RADIX6_DCT2_KERNELS(prefix, T)                             \
    prefix template void fill_radix6_rows<T>(std::size_t, std::span<T>); \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel36<T>)                      \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel216<T>)
VELTA_RADIX6_DCT2_KERNELS(extern, float)
VELTA_RADIX6_DCT2_KERNELS(extern, double)

}  // namespace velta
