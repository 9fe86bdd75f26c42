// DCT-II of an even length N = 2M from one DCT-II of length M run over two
// blocks: the folded sums give the even outputs, the weighted folded
// differences the odd ones through a running recurrence.
#pragma once

#include <cstddef>
#include <span>

#include "composite_batch.hpp"
#include "executor.hpp"
#include "memory.hpp"

namespace velta {

template <class T>
class Dct2MixedRadix2 final : public CompositeExecutor<Dct2MixedRadix2<T>, T> {
public:
    // Takes over the inner handle; OutOfMemory when the weight table cannot be had.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct2MixedRadix2(Table<T> weights, ExecutorHandle<T> inner, std::size_t n);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }

    // The folded sums and weighted differences, the inner DCT-II over both
    // halves, and the outputs through the recurrence.
    void fold(const T* x, T* w) const;
    Status run_inners(T* w, T* scratch) const;
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_parts_strided(*inner_strided_, w, 2, half_, count, stride, scratch);
    }
    void combine(const T* w, T* y) const;
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

private:
    Table<T> weights_;  // 2 cos(pi (2j+1) / (2N)), j < M
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t half_;
    // Fixed for the inner executor's life, so read once.
    std::size_t inner_scratch_;
};

extern template class Dct2MixedRadix2<float>;
extern template class Dct2MixedRadix2<double>;

}  // namespace velta
