// DCT-II of any length over one forward real-to-complex FFT of the same length
// per block: the even samples rising, then the odd ones falling, transformed,
// and the half spectrum turned by a quarter-sample twiddle.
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
class Dct2ViaFft final : public BatchExecutor<Dct2ViaFft<T>, T> {
public:
    // CantCreateUnderlyingFft with the engine's text, or OutOfMemory(N) for the twiddles.
    static Result<ExecutorHandle<T>> create(std::size_t n);

    Dct2ViaFft(std::size_t n, RealToComplexFftHandle<T> fft, Table<Complex<T>> twiddles);

    std::size_t length() const override { return n_; }
    // v (N samples), the engine's scratch (s values), the N/2 + 1 bins.
    std::size_t scratch_length() const override { return n_ + 2 * fft_scratch_ + 2 * (n_ / 2 + 1); }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    RealToComplexFftHandle<T> fft_;
    Table<Complex<T>> twiddles_;  // e^(-i pi k / (2N))
    SpectrumMultiplierHandle<T> multiplier_;
    std::size_t n_;
    std::size_t fft_scratch_;  // complex values
};

extern template class Dct2ViaFft<float>;
extern template class Dct2ViaFft<double>;

}  // namespace velta
