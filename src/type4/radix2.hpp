// DCT-IV of an even length N from one DCT-II of length N/2, run as a batch of
// two over the pre-rotated block (the steps are in radix2_steps.hpp).
//
// Dct4Radix2 (powers of two) and Dct4MixedRadix2 (twice an odd length) are one
// scheme: the sign of each assembled term is (-1)^(k+N/2) in both. They are
// separate types so that a plan shows which of the planner's rules built it.
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "memory.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

enum class Dct4Halving { PowerOfTwo, TwiceOdd };

template <class T, Dct4Halving Halving>
class Dct4OverHalfDct2 final : public Dct4CompositeExecutor<Dct4OverHalfDct2<T, Halving>, T> {
public:
    // Over a DCT-II of length N/2, whose handle it takes over; OutOfMemory(N/2)
    // when the table cannot be had, SizeOverflow when N plus the inner scratch
    // does not fit the size type.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct4OverHalfDct2(Table<T> pairs, ExecutorHandle<T> inner, std::size_t n, std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // The pre-rotated block u (N samples), then the inner executor's scratch.
    std::size_t scratch_length() const override { return scratch_length_; }

    // The pre-rotation into u, the DCT-II over both halves of u, and the
    // assembly, reading and writing the block through Access (dst_fold.hpp).
    // Each pre-rotation step reads the two samples it writes.
    static constexpr bool folds_in_place = true;
    template <class Access = dct4_access::Direct>
    void fold(const T* x, T* u) const;
    Status run_inners(T* u, T* scratch) const;
    void run_inners_strided(T* u, std::size_t count, std::size_t stride, T* scratch) const;
    template <class Access = dct4_access::Direct>
    void combine(const T* u, T* y) const;
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

    const ExecutorHandle<T>& inner() const { return inner_; }

private:
    Table<T> pairs_;  // (cos, sin) of pi (2j+1) / (4N), j < N/2
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t scratch_length_;
};

template <class T> using Dct4Radix2 = Dct4OverHalfDct2<T, Dct4Halving::PowerOfTwo>;
template <class T> using Dct4MixedRadix2 = Dct4OverHalfDct2<T, Dct4Halving::TwiceOdd>;

extern template class Dct4OverHalfDct2<float, Dct4Halving::PowerOfTwo>;
extern template class Dct4OverHalfDct2<double, Dct4Halving::PowerOfTwo>;
extern template class Dct4OverHalfDct2<float, Dct4Halving::TwiceOdd>;
extern template class Dct4OverHalfDct2<double, Dct4Halving::TwiceOdd>;

}  // namespace velta
