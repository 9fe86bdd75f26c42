// DCT-II of an even length N = 2M from one DCT-II of length M run over two
// blocks: the folded sums give the even outputs, the weighted folded
// differences the odd ones through a running recurrence.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "executor.hpp"
#include "memory.hpp"

namespace velta {

template <class T>
class Dct2MixedRadix2 final : public BatchExecutor<Dct2MixedRadix2<T>, T> {
public:
    // Takes over the inner handle; OutOfMemory when the weight table cannot be had.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct2MixedRadix2(Table<T> weights, ExecutorHandle<T> inner, std::size_t n);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    Table<T> weights_;  // 2 cos(pi (2j+1) / (2N)), j < M
    ExecutorHandle<T> inner_;
    std::size_t n_;
    std::size_t half_;
    // Fixed for the inner executor's life, so read once.
    std::size_t inner_scratch_;
};

extern template class Dct2MixedRadix2<float>;
extern template class Dct2MixedRadix2<double>;

}  // namespace velta
