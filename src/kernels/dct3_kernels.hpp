// The fixed-length DCT-III kernels (2 to 16, 18, 20, 21, 24, 26, 28, 30, 32,
// 35, 36 and the 64-point stage) and DST-III kernels (2, 3, 4, 5, 8, 16): each
// one network (dct3_network.hpp) over its table, in the kernel frame.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <memory>

#include "kernel_cache.hpp"
#include "kernels/dct3_network.hpp"
#include "kernels/fixed_kernel.hpp"

namespace velta {

// Wraps one Dct3Network<N> in the FixedKernel frame: the constant table is computed once when the
// kernel is built, and transform only reads it afterwards.
template <class T, std::size_t N>
class Dct3Kernel final : public FixedKernel<Dct3Kernel<T, N>, T, N> {
public:
    using Network = Dct3Network<N>;
    // The split-radix networks call nothing with a vector by value but always_inline steps.
    static constexpr bool has_wide_copy = std::has_single_bit(N);
    // fill writes Network::table_size values, the size of table_; a composed network writes its
    // row and column tables at their own offsets within it.
    Dct3Kernel() { Network::fill(table_.data()); }
    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        // T is given explicitly because V may be a vector type while the table stays scalar; in
        // and out may be the same block.
        Network::template run<T>(in, out, table_.data());
    }
    const std::array<T, Network::table_size>& table() const { return table_; }

private:
    // Sized by the network: for N = 15 (Dct3Composition<3, 5, false>) it holds 4 + 1 = 5 values,
    // the 5-point table at 0 and the 3-point c_1 at 4.
    std::array<T, Network::table_size> table_;
};

// Same frame as Dct3Kernel; Dst3Network runs the same-length DCT-III network with Kind = Dst3 and
// reuses its table, except at N = 5, which has a 4-value table of its own.
template <class T, std::size_t N>
class Dst3Kernel final : public FixedKernel<Dst3Kernel<T, N>, T, N> {
public:
    using Network = Dst3Network<N>;
    // True for 2, 4, 8 and 16; false for 3 and 5.
    static constexpr bool has_wide_copy = std::has_single_bit(N);
    Dst3Kernel() { Network::fill(table_.data()); }
    template <class V>
    void transform(const V* in, V* out) const {
        // The kind is fixed inside Dst3Network::run, so only T is passed.
        Network::template run<T>(in, out, table_.data());
    }
    const std::array<T, Network::table_size>& table() const { return table_; }

private:
    std::array<T, Network::table_size> table_;
};

// The kernels by their names.
template <class T> using Dct3Kernel2 = Dct3Kernel<T, 2>;
template <class T> using Dct3Kernel3 = Dct3Kernel<T, 3>;
template <class T> using Dct3Kernel4 = Dct3Kernel<T, 4>;
template <class T> using Dct3Kernel5 = Dct3Kernel<T, 5>;
template <class T> using Dct3Kernel6 = Dct3Kernel<T, 6>;
template <class T> using Dct3Kernel7 = Dct3Kernel<T, 7>;
template <class T> using Dct3Kernel8 = Dct3Kernel<T, 8>;
template <class T> using Dct3Kernel9 = Dct3Kernel<T, 9>;
template <class T> using Dct3Kernel10 = Dct3Kernel<T, 10>;
template <class T> using Dct3Kernel11 = Dct3Kernel<T, 11>;
template <class T> using Dct3Kernel12 = Dct3Kernel<T, 12>;
template <class T> using Dct3Kernel13 = Dct3Kernel<T, 13>;
template <class T> using Dct3Kernel14 = Dct3Kernel<T, 14>;
template <class T> using Dct3Kernel15 = Dct3Kernel<T, 15>;
template <class T> using Dct3Kernel16 = Dct3Kernel<T, 16>;
template <class T> using Dct3Kernel18 = Dct3Kernel<T, 18>;
template <class T> using Dct3Kernel20 = Dct3Kernel<T, 20>;
template <class T> using Dct3Kernel21 = Dct3Kernel<T, 21>;
template <class T> using Dct3Kernel24 = Dct3Kernel<T, 24>;
template <class T> using Dct3Kernel26 = Dct3Kernel<T, 26>;
template <class T> using Dct3Kernel28 = Dct3Kernel<T, 28>;
template <class T> using Dct3Kernel30 = Dct3Kernel<T, 30>;
// Dct3Kernel64 takes this alias as its half kernel, so it must stay the 32-point kernel.
template <class T> using Dct3Kernel32 = Dct3Kernel<T, 32>;
template <class T> using Dct3Kernel35 = Dct3Kernel<T, 35>;
template <class T> using Dct3Kernel36 = Dct3Kernel<T, 36>;
template <class T> using Dst3Kernel2 = Dst3Kernel<T, 2>;
template <class T> using Dst3Kernel3 = Dst3Kernel<T, 3>;
template <class T> using Dst3Kernel4 = Dst3Kernel<T, 4>;
template <class T> using Dst3Kernel5 = Dst3Kernel<T, 5>;
template <class T> using Dst3Kernel8 = Dst3Kernel<T, 8>;
template <class T> using Dst3Kernel16 = Dst3Kernel<T, 16>;

// The 64-point DCT-III: the cached 32-point kernel on the even samples, the
// 16-point network on both odd parts, and the rotations.
template <class T>
class Dct3Kernel64 final : public FixedKernel<Dct3Kernel64<T>, T, 64> {
public:
    using Half = Dct3Kernel32<T>;
    // Written as a literal because the class has no N to test; 64 is a power of two, like the
    // lengths where has_single_bit gives true.
    static constexpr bool has_wide_copy = true;

    // May throw std::bad_alloc from building the held kernel.
    Dct3Kernel64() : half_(shared_instance<Half>()) { fill_split_radix_dct3_state<T, 64>(table_.data()); }

    // The even part through the held kernel: its network on its table.
    template <class V>
    void transform(const V* in, V* out) const {
        using Layout = SplitRadixDct3Layout<64>;
        // table points into table_, which transform never writes, so the lambdas capture the
        // pointer by value.
        const T* table = table_.data();
        // Each callback works in place on a block the step hands it: the first through the shared
        // 32-point kernel, the other two with the 16-point network on the separate quarter_a and
        // quarter_b sections, so the two odd parts read different constants.
        split_radix_dct3_step<T, 64, TransformType::Dct3>(
            in, out, table + Layout::own, [this](V* v) { half_->network(v, v); },
            [table](V* v) { split_radix_dct3<T, 16>(v, v, table + Layout::quarter_a); },
            [table](V* v) { split_radix_dct3<T, 16>(v, v, table + Layout::quarter_b); });
    }

    const std::shared_ptr<const Half>& half_kernel() const { return half_; }
    const std::array<T, SplitRadixDct3Layout<64>::size>& table() const { return table_; }

private:
    // Set in the constructor before table_ is filled, since it is declared first; transform
    // reaches the 32-point kernel through it with no cache lookup.
    std::shared_ptr<const Half> half_;
    // The 32-point part reads half_'s own table; this one is read only at Layout::own, quarter_a
    // and quarter_b.
    std::array<T, SplitRadixDct3Layout<64>::size> table_;
};

// Every instantiation, written once per group (one source file each keeps
// the compile times apart): the header declares them extern, the sources define them.
#define VELTA_POWER_OF_TWO_DCT3_KERNELS(prefix, T)    \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 2>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 4>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 8>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 16>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 32>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel64<T>)
// Lengths run by the folded odd scheme, plus the 5-point network with its own operation order.
#define VELTA_ODD_DCT3_KERNELS(prefix, T)             \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 3>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 5>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 7>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 9>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 11>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 13>)
// Each is Dct3Composition<2, M>: an input butterfly, two runs of the odd M-point network and a
// fixed output placement.
#define VELTA_TWICE_ODD_DCT3_KERNELS(prefix, T)       \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 6>)  \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 10>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 14>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 18>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 26>)
// 15 = 3 x 5, 21 = 3 x 7, 35 = 5 x 7, and 30 = 5 x 6, whose 6-point columns are themselves the 2 x
// 3 composition.
#define VELTA_PRIME_FACTOR_DCT3_KERNELS(prefix, T)    \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 15>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 21>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 30>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 35>)
// Compositions with a power-of-two factor: 12 = 4 x 3, 20 = 4 x 5, 24 = 3 x 8, 28 = 4 x 7, 36 = 4
// x 9.
#define VELTA_COMPOSITE_DCT3_KERNELS(prefix, T)       \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 12>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 20>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 24>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 28>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct3Kernel<T, 36>)
#define VELTA_DST3_KERNELS(prefix, T)                \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 2>) \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 3>) \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 4>) \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 5>) \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 8>) \
    VELTA_CACHED_KERNEL(prefix, T, Dst3Kernel<T, 16>)
// A kernel added to a group is declared extern below and defined by that group's source file; a
// new group needs a line here and a source file that expands it with an empty prefix.
#define VELTA_DCT3_KERNEL_GROUPS(prefix, T)    \
    VELTA_POWER_OF_TWO_DCT3_KERNELS(prefix, T) \
    VELTA_ODD_DCT3_KERNELS(prefix, T)          \
    VELTA_TWICE_ODD_DCT3_KERNELS(prefix, T)    \
    VELTA_PRIME_FACTOR_DCT3_KERNELS(prefix, T) \
    VELTA_COMPOSITE_DCT3_KERNELS(prefix, T)    \
    VELTA_DST3_KERNELS(prefix, T)
// With the extern prefix, each file that includes this header uses the definitions from the group
// sources instead of instantiating the kernels itself.
VELTA_DCT3_KERNEL_GROUPS(extern, float)
VELTA_DCT3_KERNEL_GROUPS(extern, double)

}  // namespace velta
