// DST-II of any length over one forward complex FFT of the same length per
// block: the DCT-II of the sign-alternated block, read backwards.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "complex.hpp"
#include "executor.hpp"
#include "fft_adapter.hpp"
#include "memory.hpp"
#include "spectrum_mul.hpp"

namespace velta {

template <class T>
class Dst2ViaFft final : public BatchExecutor<Dst2ViaFft<T>, T> {
public:
    // CantCreateUnderlyingFft with the engine's text, or OutOfMemory(N) for the twiddles.
    static Result<ExecutorHandle<T>> create(std::size_t n);

    Dst2ViaFft(std::size_t n, ComplexFftHandle<T> fft, Table<Complex<T>> twiddles);

    std::size_t length() const override { return n_; }
    // z (N complex values), then the engine's scratch (s complex values).
    std::size_t scratch_length() const override { return 2 * (n_ + fft_scratch_); }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    ComplexFftHandle<T> fft_;
    Table<Complex<T>> twiddles_;  // e^(-i pi k / (2N))
    SpectrumMultiplierHandle<T> multiplier_;
    std::size_t n_;
    std::size_t fft_scratch_;  // complex values
};

extern template class Dst2ViaFft<float>;
extern template class Dst2ViaFft<double>;

}  // namespace velta
