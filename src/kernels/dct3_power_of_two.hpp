// DCT-III kernels of power-of-two length: 2 to 32 as inline split radix, and
// 64 as one split-radix step over the cached 32-point kernel.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "kernel_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/split_radix_dct3.hpp"

namespace velta {

template <class T, std::size_t N>
class SplitRadixDct3Kernel final : public FixedKernel<SplitRadixDct3Kernel<T, N>, T, N> {
public:
    SplitRadixDct3Kernel() { fill_split_radix_dct3_state<T, N>(state_.data()); }
    void transform(const T* in, T* out) const { split_radix_dct3<T, N>(in, out, state_.data()); }
    const std::array<T, SplitRadixDct3Layout<N>::size>& state() const { return state_; }

private:
    std::array<T, SplitRadixDct3Layout<N>::size> state_;
};

template <class T> using Dct3Kernel2 = SplitRadixDct3Kernel<T, 2>;
template <class T> using Dct3Kernel4 = SplitRadixDct3Kernel<T, 4>;
template <class T> using Dct3Kernel8 = SplitRadixDct3Kernel<T, 8>;
template <class T> using Dct3Kernel16 = SplitRadixDct3Kernel<T, 16>;
template <class T> using Dct3Kernel32 = SplitRadixDct3Kernel<T, 32>;

// The 64-point DCT-III: the cached 32-point kernel on the even samples, the
// 16-point network on both odd parts, and the rotations.
template <class T>
class Dct3Kernel64 final : public FixedKernel<Dct3Kernel64<T>, T, 64> {
public:
    using Half = Dct3Kernel32<T>;

    // May throw std::bad_alloc from building the held kernel.
    Dct3Kernel64() : half_(shared_instance<Half>()) { fill_split_radix_dct3_state<T, 64>(state_.data()); }

    void transform(const T* in, T* out) const {
        using Layout = SplitRadixDct3Layout<64>;
        const T* state = state_.data();
        split_radix_dct3_step<T, 64, TransformType::Dct3>(
            in, out, state + Layout::own, [this](T* v) { half_->transform(v, v); },
            [state](T* v) { split_radix_dct3<T, 16>(v, v, state + Layout::quarter_a); },
            [state](T* v) { split_radix_dct3<T, 16>(v, v, state + Layout::quarter_b); });
    }

    const std::shared_ptr<const Half>& half_kernel() const { return half_; }
    const std::array<T, SplitRadixDct3Layout<64>::size>& state() const { return state_; }

private:
    std::shared_ptr<const Half> half_;
    std::array<T, SplitRadixDct3Layout<64>::size> state_;
};

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_POWER_OF_TWO_DCT3_KERNELS(prefix, T)     \
    prefix template class SplitRadixDct3Kernel<T, 2>;  \
    prefix template class SplitRadixDct3Kernel<T, 4>;  \
    prefix template class SplitRadixDct3Kernel<T, 8>;  \
    prefix template class SplitRadixDct3Kernel<T, 16>; \
    prefix template class SplitRadixDct3Kernel<T, 32>; \
    prefix template class Dct3Kernel64<T>;
VELTA_POWER_OF_TWO_DCT3_KERNELS(extern, float)
VELTA_POWER_OF_TWO_DCT3_KERNELS(extern, double)

}  // namespace velta
