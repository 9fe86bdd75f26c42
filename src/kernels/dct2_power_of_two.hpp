// DCT-II kernels of power-of-two length: 2 to 64 as inline split radix, and
// 128, 256, 512 as one split-radix step over the cached shorter kernels.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "kernel_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/split_radix_dct2.hpp"

namespace velta {

// The 32-point kernel and the 128-point stage report a scratch length of N and
// never use a scratch; executors that hold them size their own scratch by it.
constexpr std::size_t split_radix_reported_scratch(std::size_t n) { return n == 32 || n == 128 ? n : 0; }

template <class T, std::size_t N>
class SplitRadixDct2Kernel final
    : public FixedKernel<SplitRadixDct2Kernel<T, N>, T, N, split_radix_reported_scratch(N)> {
public:
    // Its network calls nothing with a vector by value but always_inline steps.
    static constexpr bool has_wide_copy = true;

    SplitRadixDct2Kernel() { fill_split_radix_state<T, N>(state_.data()); }
    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        split_radix_dct2<T, N>(in, out, state_.data());
    }
    const std::array<T, SplitRadixLayout<N>::size>& state() const { return state_; }

private:
    std::array<T, SplitRadixLayout<N>::size> state_;
};

template <class T, std::size_t N>
class SplitRadixDct2Stage;

// The kernel type of each power-of-two length.
template <class T, std::size_t N>
using PowerOfTwoDct2Kernel =
    std::conditional_t<(N <= 64), SplitRadixDct2Kernel<T, N>, SplitRadixDct2Stage<T, N>>;

// One split-radix step whose half- and quarter-length transforms are the
// process-wide cached kernels, called directly on stack buffers.
template <class T, std::size_t N>
class SplitRadixDct2Stage final
    : public FixedKernel<SplitRadixDct2Stage<T, N>, T, N, split_radix_reported_scratch(N)> {
public:
    using Half = PowerOfTwoDct2Kernel<T, N / 2>;
    using Quarter = PowerOfTwoDct2Kernel<T, N / 4>;

    static constexpr bool has_wide_copy = true;

    // May throw std::bad_alloc from building a held kernel.
    SplitRadixDct2Stage() : half_(shared_instance<Half>()), quarter_(shared_instance<Quarter>()) {
        fill_rotation_pairs<T, N>(pairs_.data());
    }

    template <class V>
    void transform(const V* in, V* out) const {
        split_radix_dct2_step<T, N>(
            in, out, pairs_.data(), [this](V* v) { half_->network(v, v); },
            [this](V* v) { quarter_->network(v, v); }, [this](V* v) { quarter_->network(v, v); });
    }

    const std::shared_ptr<const Half>& half_kernel() const { return half_; }
    const std::shared_ptr<const Quarter>& quarter_kernel() const { return quarter_; }
    const std::array<T, N / 2>& pairs() const { return pairs_; }

private:
    std::shared_ptr<const Half> half_;
    std::shared_ptr<const Quarter> quarter_;
    std::array<T, N / 2> pairs_;
};

template <class T> using Dct2Kernel2 = SplitRadixDct2Kernel<T, 2>;
template <class T> using Dct2Kernel4 = SplitRadixDct2Kernel<T, 4>;
template <class T> using Dct2Kernel8 = SplitRadixDct2Kernel<T, 8>;
template <class T> using Dct2Kernel16 = SplitRadixDct2Kernel<T, 16>;
template <class T> using Dct2Kernel32 = SplitRadixDct2Kernel<T, 32>;
template <class T> using Dct2Kernel64 = SplitRadixDct2Kernel<T, 64>;
template <class T> using Dct2Kernel128 = SplitRadixDct2Stage<T, 128>;
template <class T> using Dct2Kernel256 = SplitRadixDct2Stage<T, 256>;
template <class T> using Dct2Kernel512 = SplitRadixDct2Stage<T, 512>;

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_POWER_OF_TWO_DCT2_KERNELS(prefix, T)              \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 2>)  \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 4>)  \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 8>)  \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 16>) \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 32>) \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Kernel<T, 64>) \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Stage<T, 128>) \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Stage<T, 256>) \
    VELTA_CACHED_KERNEL(prefix, T, SplitRadixDct2Stage<T, 512>)
VELTA_POWER_OF_TWO_DCT2_KERNELS(extern, float)
VELTA_POWER_OF_TWO_DCT2_KERNELS(extern, double)

}  // namespace velta
