// IMDCT over one forward complex FFT of N/2 points per frame: the N
// coefficients are rotated into N/2 complex values, transformed, rotated
// again and spread over the 2N samples by the symmetries of the IMDCT.
//     y_n = sum_k X_k cos(pi/N (n + 1/2 + N/2)(k + 1/2)),  n < 2N,
// unscaled and unwindowed (the transpose of the MDCT).
#pragma once

#include <cstddef>
#include <span>

#include "complex.hpp"
#include "executor.hpp"
#include "fft_adapter.hpp"
#include "mdct/frames.hpp"
#include "memory.hpp"

namespace velta {

template <class T>
class Imdct final : public FrameExecutor<Imdct<T>, T, FrameDirection::CoefficientsToSamples> {
public:
    // In this order: ZeroSizedDct for N = 0, OnlyEvenTransform(N) for odd N,
    // InvalidSizeMultiplier(N, 4) for N = 2, the FFT's CantCreateUnderlyingFft,
    // OutOfMemory(N/2) for the twiddles; SizeOverflow where 2N or the scratch
    // length cannot be formed.
    static Result<ExecutorHandle<T>> create(std::size_t n);

    Imdct(FrameSizes sizes, ComplexFftHandle<T> fft, std::size_t fft_scratch, Table<Complex<T>> twiddles);

    // z (N/2 complex values), then the engine's scratch (s complex values).
    Status transform_frame(std::span<const T> coefficients, std::span<T> samples, std::span<T> scratch) const;

private:
    ComplexFftHandle<T> fft_;
    Table<Complex<T>> twiddles_;  // (cos, sin) of pi (8i + 1) / (8N)
    std::size_t fft_scratch_;           // complex values
};

extern template class Imdct<float>;
extern template class Imdct<double>;

}  // namespace velta
