// DST-IV of every length around a DCT-IV of the same length:
// y[k] = (-1)^k DCT-IV(x reversed)[k].
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "executor.hpp"
#include "strided_blocks.hpp"

namespace velta {

template <class T>
class Dst4ViaDct4 final : public BatchExecutor<Dst4ViaDct4<T>, T> {
public:
    explicit Dst4ViaDct4(ExecutorHandle<T> dct4)
        : dct4_(std::move(dct4)), dct4_cannot_fail_(strided_blocks(*dct4_) != nullptr), n_(dct4_->length()) {}

    // When the DCT-IV cannot fail, a group of blocks is reversed, goes through
    // the DCT-IV in one call and has its signs changed; otherwise block by block.
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;

    std::size_t length() const override { return n_; }
    // Only the DCT-IV's: the reversal works in the block itself.
    std::size_t scratch_length() const override { return dct4_->scratch_length(); }
    const ExecutorHandle<T>& inner() const { return dct4_; }

    // Should the DCT-IV fail, the block holds its reversed samples as the DCT-IV left them.
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    // `count` blocks from `in` into `out` (the same samples in place), a group at a time.
    void run_groups(const T* in, T* out, std::size_t count, std::span<T> scratch) const;

    ExecutorHandle<T> dct4_;
    bool dct4_cannot_fail_;
    std::size_t n_;
};

extern template class Dst4ViaDct4<float>;
extern template class Dst4ViaDct4<double>;

}  // namespace velta
