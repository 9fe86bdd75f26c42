// DCT-II of a length N = 6M from one DCT-II of length M run over six blocks:
// a six-input butterfly with one twiddle row per index, then X[6k] directly and
// X[6k+b] through running recurrences.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "batch.hpp"
#include "executor.hpp"

namespace velta {

// Row i, f = 2i+1, phi_m = pi m f / (2N).
template <class T>
struct Radix6Twiddles {
    T cos1;
    T sqrt3_sin1;
    T cos2;
    T sqrt3_sin2;
    T cos3;
    T cos5;
    T minus_sqrt3_sin5;
};

template <class T>
class Dct2MixedRadix6 final : public BatchExecutor<Dct2MixedRadix6<T>, T> {
public:
    // Takes over the inner handle; OutOfMemory when the twiddle table cannot be had.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct2MixedRadix6(std::vector<Radix6Twiddles<T>> twiddles, ExecutorHandle<T> inner, std::size_t n);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }
    Status transform_block(std::span<T> block, std::span<T> scratch) const { return run(block, block, scratch); }
    Status transform_block_out_of_place(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        return run(input, output, scratch);
    }

private:
    Status run(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

    std::vector<Radix6Twiddles<T>> twiddles_;
    ExecutorHandle<T> inner_;
    std::size_t n_;
    std::size_t inner_scratch_;
    std::size_t sixth_;
};

extern template class Dct2MixedRadix6<float>;
extern template class Dct2MixedRadix6<double>;

}  // namespace velta
