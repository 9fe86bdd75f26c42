// DCT-IV of a length N = p M (p = 3, 5, 7, 9, 11, 13, 17, 19) from one inner
// DCT-IV of length M run over the p folded sub-blocks as one batch, then the
// combination step of odd_radix_step.hpp row by row, several rows side by side.
// The members are defined in odd_radix_members.hpp.
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "memory.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

template <class T, std::size_t P>
class Dct4OddRadix final : public Dct4CompositeExecutor<Dct4OddRadix<T, P>, T> {
    static constexpr std::size_t h = (P - 1) / 2;

public:
    // Over a DCT-IV of length N/p, whose handle it takes over; OutOfMemory with
    // the table's h M entries when it cannot be had, SizeOverflow when N plus
    // the inner scratch does not fit the size type.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct4OddRadix(Table<T> rotations, ExecutorHandle<T> inner, std::size_t n, std::size_t scratch_length)
        : rotations_(std::move(rotations)),
          inner_(std::move(inner)),
          inner_strided_(strided_blocks(*inner_)),
          n_(n),
          rows_(n / P),
          scratch_length_(scratch_length) {}

    std::size_t length() const override { return n_; }
    // The folded block (N samples), then the inner executor's scratch.
    std::size_t scratch_length() const override { return scratch_length_; }
    const ExecutorHandle<T>& inner() const { return inner_; }

    // The fold into p sub-blocks, the inner DCT-IV over them, and the
    // combination row by row, reading and writing the block through Access
    // (dst_fold.hpp).
    template <class Access = dct4_access::Direct>
    void fold(const T* x, T* u) const;
    Status run_inners(T* u, T* scratch) const {
        return inner_->execute_with_scratch({u, n_}, {scratch, scratch_length_ - n_});
    }
    void run_inners_strided(T* u, std::size_t count, std::size_t stride, T* scratch) const {
        run_parts_strided(*inner_strided_, u, P, rows_, count, stride, scratch);
    }
    template <class Access = dct4_access::Direct>
    void combine(const T* u, T* y) const;
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

private:
    // For pair t: cos of pi (h-t) (2i+1) / (2N) for the rows i < M, then the
    // sines, so that neighbouring rows sit side by side.
    static void fill_rotations(std::span<T> table, std::size_t n);

    Table<T> rotations_;
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t rows_;
    std::size_t scratch_length_;
};

template <class T> using Dct4Radix3 = Dct4OddRadix<T, 3>;
template <class T> using Dct4Radix5 = Dct4OddRadix<T, 5>;
template <class T> using Dct4Radix7 = Dct4OddRadix<T, 7>;
template <class T> using Dct4Radix9 = Dct4OddRadix<T, 9>;
template <class T> using Dct4Radix11 = Dct4OddRadix<T, 11>;
template <class T> using Dct4Radix13 = Dct4OddRadix<T, 13>;
template <class T> using Dct4Radix17 = Dct4OddRadix<T, 17>;
template <class T> using Dct4Radix19 = Dct4OddRadix<T, 19>;

// Every instantiation, written once: declared extern here, each radix defined
// by its own source file (radix3.cpp ... radix19.cpp) with VELTA_DCT4_RADIX,
// over the member definitions of odd_radix_members.hpp.
#define VELTA_DCT4_RADIX(prefix, p)               \
    prefix template class Dct4OddRadix<float, p>; \
    prefix template class Dct4OddRadix<double, p>;
VELTA_DCT4_RADIX(extern, 3)
VELTA_DCT4_RADIX(extern, 5)
VELTA_DCT4_RADIX(extern, 7)
VELTA_DCT4_RADIX(extern, 9)
VELTA_DCT4_RADIX(extern, 11)
VELTA_DCT4_RADIX(extern, 13)
VELTA_DCT4_RADIX(extern, 17)
VELTA_DCT4_RADIX(extern, 19)

}  // namespace velta
