// DST-IV of every length without a DST-IV kernel (kernels/dst4.hpp), around
// a DCT-IV of the same length: y[k] = (-1)^k DCT-IV(x reversed)[k].
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

template <class T>
class Dst4ViaDct4 final : public DctExecutor<T> {
public:
    explicit Dst4ViaDct4(ExecutorHandle<T> dct4);

    Status execute(std::span<T> data) const override;
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override;
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;

    std::size_t length() const override { return n_; }
    // Only the DCT-IV's: the reversal and the signs take no room of their own.
    std::size_t scratch_length() const override { return scratch_length_; }
    const ExecutorHandle<T>& inner() const { return dct4_; }

private:
    // Every block of the checked buffers: by the DCT-IV's own DST-IV run
    // (dst_fold.hpp), which every composite DCT-IV of plan_dct4 offers;
    // around any other DCT-IV, block by block, reversed into the output,
    // transformed there and its odd outputs negated, so that should the
    // DCT-IV fail, the failing block holds its reversed samples as the DCT-IV
    // left them.
    Status run(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

    ExecutorHandle<T> dct4_;
    const Dct4DstRun<T>* folded_;  // the DCT-IV itself, or null
    std::size_t n_;
    std::size_t scratch_length_;  // the DCT-IV's, asked once: a call's checks ask no other executor
};

extern template class Dst4ViaDct4<float>;
extern template class Dst4ViaDct4<double>;

}  // namespace velta
