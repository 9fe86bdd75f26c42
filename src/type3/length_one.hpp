// The DCT-III of length 1: X[0] = x[0]/2, so every sample is halved. Every
// buffer length is a multiple of 1 and no scratch is needed, so in place
// nothing can fail.
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "strided_blocks.hpp"

namespace velta {

template <class T>
class Dct3Kernel1 final : public DctExecutor<T>, public StridedBlocks<T> {
public:
    Status execute(std::span<T> data) const override {
        for (T& x : data) x = x * T(0.5);
        return {};
    }
    Status execute_with_scratch(std::span<T> data, std::span<T>) const override { return execute(data); }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        if (input.size() != output.size())
            return fail(DctError::out_of_place_size_doesnt_match(input.size(), output.size()));
        for (std::size_t i = 0; i < input.size(); ++i) output[i] = input[i] * T(0.5);
        return {};
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const override {
        return execute_out_of_place(input, output);
    }
    std::size_t length() const override { return 1; }
    std::size_t scratch_length() const override { return 0; }
    void transform_strided(T* data, std::size_t count, std::size_t stride, T*) const override {
        for (std::size_t b = 0; b < count; ++b) data[b * stride] = data[b * stride] * T(0.5);
    }
    bool runs_strided() const override { return true; }
};

extern template class Dct3Kernel1<float>;
extern template class Dct3Kernel1<double>;

}  // namespace velta
