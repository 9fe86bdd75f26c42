// DCT-II kernels 25 and 49: the odd mixed-radix step of odd_square_step.hpp
// over inline 5- and 7-point evaluations.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "kernel_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_square_step.hpp"

namespace velta {

// Writes the tangent table, then the cosine table, of the p x p step.
// Double: tanpi and cospi at the double nearest a/N. Single: the
// single-precision tanpi and cospi at the float nearest a/N (so some values
// differ from the double ones rounded to single).
template <class T, std::size_t P>
void fill_odd_square_tables(std::span<T, 2 * odd_square::table_size<P>()> out);

template <class T, std::size_t P>
class Dct2OddSquareKernel final : public FixedKernel<Dct2OddSquareKernel<T, P>, T, P * P> {
public:
    static constexpr std::size_t kTableSize = 2 * odd_square::table_size<P>();

    Dct2OddSquareKernel() { fill_odd_square_tables<T, P>(tables_); }

    std::span<const T, kTableSize> tables() const { return tables_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        odd_square::step<T, P>(in, out, tables_.data());
    }

private:
    std::array<T, kTableSize> tables_;
};

template <class T> using Dct2Kernel25 = Dct2OddSquareKernel<T, 5>;
template <class T> using Dct2Kernel49 = Dct2OddSquareKernel<T, 7>;

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_ODD_SQUARE_DCT2_KERNELS(prefix, T)                         \
    prefix template void fill_odd_square_tables<T, 5>(std::span<T, 32>); \
    prefix template void fill_odd_square_tables<T, 7>(std::span<T, 72>); \
    VELTA_CACHED_KERNEL(prefix, T, Dct2OddSquareKernel<T, 5>)            \
    VELTA_CACHED_KERNEL(prefix, T, Dct2OddSquareKernel<T, 7>)
VELTA_ODD_SQUARE_DCT2_KERNELS(extern, float)
VELTA_ODD_SQUARE_DCT2_KERNELS(extern, double)

}  // namespace velta
