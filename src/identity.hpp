// The DCT-II of length 1: the sample itself.
#pragma once

#include <algorithm>

#include "executor.hpp"
#include "strided_blocks.hpp"

namespace velta {

// Serves both as a planned executor and as a strided block transform; no call ever needs scratch,
// because no arithmetic is done.
template <class T>
class Identity final : public DctExecutor<T>, public StridedBlocks<T> {
public:
    // In-place runs leave the buffer as it is, whatever its size, since the transform of one
    // sample is that sample.
    Status execute(std::span<T>) const override { return {}; }
    Status execute_with_scratch(std::span<T>, std::span<T>) const override { return {}; }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        // Unequal lengths would copy past one of the buffers.
        if (input.size() != output.size())
            return fail(DctError::out_of_place_size_doesnt_match(input.size(), output.size()));
        std::copy(input.begin(), input.end(), output.begin());
        return {};
    }
    // The scratch span goes unused, matching scratch_length() of zero; the size check happens in
    // execute_out_of_place.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const override {
        return execute_out_of_place(input, output);
    }
    std::size_t length() const override { return 1; }
    std::size_t scratch_length() const override { return 0; }
    // Leaves every argument untouched: each length-1 block is already its own transform.
    void transform_strided(T*, std::size_t, std::size_t, T*) const override {}
    // Strided runs cost nothing here, because transform_strided does no work.
    bool runs_strided() const override { return true; }
};

// Keeps includers from instantiating the class; identity.cpp supplies both precisions.
extern template class Identity<float>;
extern template class Identity<double>;

}  // namespace velta
