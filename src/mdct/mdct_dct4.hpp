// MDCT over one DCT-IV of N points per frame: the 2N samples are folded into
// N values whose DCT-IV, written straight into the output frame, is
//     X_k = sum_n x_n cos(pi/N (n + 1/2 + N/2)(k + 1/2)),  k < N,
// unscaled and unwindowed.
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "mdct/frames.hpp"

namespace velta {

template <class T>
class Mdct final : public FrameExecutor<Mdct<T>, T, FrameDirection::SamplesToCoefficients> {
public:
    // In this order: ZeroSizedDct for N = 0, OnlyEvenTransform(N) for odd N,
    // SizeOverflow(N, 2) where 2N does not fit, the DCT-IV planner's error
    // unchanged, then as `over` its DCT-IV (N = 2: InvalidSizeMultiplier(2, 4)).
    static Result<ExecutorHandle<T>> create(std::size_t n);

    // Over a DCT-IV executor of length L: InvalidSizeMultiplier(L, 4) for
    // L < 4, OnlyEvenTransform(L) for odd L, SizeOverflow where 2L or the
    // scratch length cannot be formed.
    static Result<ExecutorHandle<T>> over(ExecutorHandle<T> dct4);

    Mdct(FrameSizes sizes, ExecutorHandle<T> dct4);

    // The folded frame u (N values), then exactly the DCT-IV's scratch.
    Status transform_frame(std::span<const T> samples, std::span<T> coefficients, std::span<T> scratch) const;

private:
    ExecutorHandle<T> dct4_;
    std::size_t dct4_scratch_;
};

extern template class Mdct<float>;
extern template class Mdct<double>;

}  // namespace velta
