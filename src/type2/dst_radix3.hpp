// DST-II of a length N = 3M from three runs of one DST-II of length M: a
// three-input butterfly with twiddles, the three inner runs out of place in
// scratch, then the outputs interleaved from sums and differences.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "complex.hpp"
#include "executor.hpp"
#include "memory.hpp"

namespace velta {

template <class T>
class Dst2Radix3 final : public BatchExecutor<Dst2Radix3<T>, T> {
public:
    // Takes over the inner handle (a DST-II of length M); OutOfMemory when the
    // twiddle table cannot be had.
    static Result<ExecutorHandle<T>> create(ExecutorHandle<T> inner);

    Dst2Radix3(ExecutorHandle<T> inner, Table<Complex<T>> twiddles);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return 2 * n_ + inner_scratch_; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    ExecutorHandle<T> inner_;
    // (cos, sin) of pi (2k+1) / (2N) for the three inputs of butterfly i, in
    // the order it reads them: k = i, 2M-1-i, 2M+i.
    Table<Complex<T>> twiddles_;
    std::size_t n_;
    std::size_t third_;
    std::size_t inner_scratch_;
};

extern template class Dst2Radix3<float>;
extern template class Dst2Radix3<double>;

}  // namespace velta
