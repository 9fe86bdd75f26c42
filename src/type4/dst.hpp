// DST-IV of every length around a DCT-IV of the same length:
// y[k] = (-1)^k DCT-IV(x reversed)[k].
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "executor.hpp"

namespace velta {

template <class T>
class Dst4ViaDct4 final : public BatchExecutor<Dst4ViaDct4<T>, T> {
public:
    explicit Dst4ViaDct4(ExecutorHandle<T> dct4) : dct4_(std::move(dct4)), n_(dct4_->length()) {}

    std::size_t length() const override { return n_; }
    // Only the DCT-IV's: the reversal works in the block itself.
    std::size_t scratch_length() const override { return dct4_->scratch_length(); }
    const ExecutorHandle<T>& inner() const { return dct4_; }

    // Should the DCT-IV fail, the block holds its reversed samples as the DCT-IV left them.
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    ExecutorHandle<T> dct4_;
    std::size_t n_;
};

extern template class Dst4ViaDct4<float>;
extern template class Dst4ViaDct4<double>;

}  // namespace velta
