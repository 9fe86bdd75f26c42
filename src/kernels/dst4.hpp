// The DST-IV kernels, one for each DCT-IV kernel: its network, reading each
// block reversed and negating the outputs of odd index as it writes them
// (DstFold, type4/dst_fold.hpp), since
//     DST-IV(x)[k] = (-1)^k DCT-IV(x reversed)[k].
// Reversal and negation are exact, so the bits are those of the reversal,
// the DCT-IV and the sign changes done one after the other; the DST-IV takes
// no passes of its own, and its blocks run in the frame's lanes and copies
// as the DCT-IV's do.
#pragma once

#include <memory>

#include "kernel_cache.hpp"
#include "kernels/dct4_even.hpp"
#include "kernels/dct4_odd.hpp"
#include "kernels/fixed_kernel.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

template <class Dct4>
class Dst4Kernel final : public FixedKernel<Dst4Kernel<Dct4>, typename Dct4::value_type, Dct4::kLength> {
public:
    // The DCT-IV kernel's network, inline: a wide copy where it has one.
    static constexpr bool has_wide_copy = Dct4::wide_copy_compiled;

    // May throw std::bad_alloc from building the held kernel.
    Dst4Kernel() : dct4_(shared_instance<Dct4>()) {}

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        dct4_->template transform<dct4_access::DstFold>(in, out);
    }

private:
    std::shared_ptr<const Dct4> dct4_;
};

// Every instantiation, from the DCT-IV kernels' lists, in source files
// grouped as theirs are: each DST-IV kernel compiles its DCT-IV kernel's
// network anew, with the access inline.
#define VELTA_CACHED_DST4_KERNEL(prefix, T, ...) VELTA_CACHED_KERNEL(prefix, T, Dst4Kernel<__VA_ARGS__>)
#define VELTA_EVEN_DST4_KERNELS(prefix, T) VELTA_EVEN_DCT4_KERNEL_LIST(VELTA_CACHED_DST4_KERNEL, prefix, T)
#define VELTA_ODD_DST4_KERNELS(prefix, T) VELTA_ODD_DCT4_KERNEL_LIST(VELTA_CACHED_DST4_KERNEL, prefix, T)
VELTA_EVEN_DST4_KERNELS(extern, float)
VELTA_EVEN_DST4_KERNELS(extern, double)
VELTA_ODD_DST4_KERNELS(extern, float)
VELTA_ODD_DST4_KERNELS(extern, double)

}  // namespace velta
