// The frame contract of the MDCT and the IMDCT: N coefficients against frames
// of 2N samples. Input and output frames differ in size, so neither transform
// runs in place, and a batch is a number of frames on both sides rather than
// one length. A frame executor derives from FrameExecutor<Self, T, direction>
// and supplies
//     Status transform_frame(std::span<const T> in, std::span<T> out, std::span<T> scratch) const;
// over one input frame and one output frame, which do not overlap.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "executor.hpp"
#include "util.hpp"

namespace velta {

enum class FrameDirection { SamplesToCoefficients, CoefficientsToSamples };

// N, the 2N samples of a frame and the scratch of one call, each formed in
// checked arithmetic by the executor's constructor.
struct FrameSizes {
    std::size_t coefficients;
    std::size_t samples;
    std::size_t scratch;
};

// 2N, or SizeOverflow(N, 2).
inline Result<std::size_t> frame_samples(std::size_t n) {
    const auto samples = checked_mul(n, 2);
    if (!samples) return fail(DctError::size_overflow(n, 2));
    return *samples;
}

// a + b, or SizeOverflow(a, b).
inline Result<std::size_t> scratch_sum(std::size_t a, std::size_t b) {
    const auto sum = checked_add(a, b);
    if (!sum) return fail(DctError::size_overflow(a, b));
    return *sum;
}

template <class Self, class T, FrameDirection direction>
class FrameExecutor : public DctExecutor<T> {
public:
    std::size_t length() const final { return sizes_.coefficients; }
    std::size_t scratch_length() const final { return sizes_.scratch; }

    Status execute(std::span<T>) const final { return refuse_in_place(); }
    Status execute_with_scratch(std::span<T>, std::span<T>) const final { return refuse_in_place(); }

    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        return with_scratch<T>(sizes_.scratch, [&](std::span<T> scratch) {
            return execute_out_of_place_with_scratch(input, output, scratch);
        });
    }

    // The input multiple, the output multiple, equal frame counts, the
    // scratch, then the frames in order; the first failing frame ends the call.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const final {
        const std::size_t in_frame = input_frame();
        const std::size_t out_frame = output_frame();
        const std::size_t frames = input.size() / in_frame;
        if (frames * in_frame != input.size())
            return fail(DctError::invalid_size_multiplier(input.size(), in_frame));
        // frames * out_frame is the input length halved or doubled: it cannot
        // wrap. An output of that length is a multiple with the same count;
        // only any other length needs the division.
        if (output.size() != frames * out_frame) {
            if (output.size() % out_frame != 0)
                return fail(DctError::invalid_size_multiplier(output.size(), out_frame));
            return fail(DctError::invalid_size_multiplier(output.size(), frames * out_frame));
        }
        if (scratch.size() < sizes_.scratch)
            return fail(DctError::invalid_scratch_size(sizes_.scratch, scratch.size()));
        for (std::size_t f = 0; f < frames; ++f) {
            auto status = self().transform_frame(input.subspan(f * in_frame, in_frame),
                                                 output.subspan(f * out_frame, out_frame), scratch);
            if (!status) return status;
        }
        return {};
    }

protected:
    explicit FrameExecutor(FrameSizes sizes) : sizes_(sizes) {}

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    std::size_t input_frame() const {
        return direction == FrameDirection::SamplesToCoefficients ? sizes_.samples : sizes_.coefficients;
    }
    std::size_t output_frame() const {
        return direction == FrameDirection::SamplesToCoefficients ? sizes_.coefficients : sizes_.samples;
    }

    // Whatever the buffer and scratch, an empty buffer too.
    Status refuse_in_place() const {
        return fail(DctError::invalid_size_multiplier(sizes_.coefficients, sizes_.samples));
    }

    FrameSizes sizes_;
};

}  // namespace velta
