// DCT-III and DST-III of any length over one forward complex FFT of the same
// length per block: the block turned into N complex values by the spectrum
// multiplier, transformed, and its real parts read out even outputs rising,
// odd outputs falling (negated for the DST-III).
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

template <class T, TransformType Kind>
class Type3ViaFft final : public BatchExecutor<Type3ViaFft<T, Kind>, T> {
public:
    // CantCreateUnderlyingFft with the engine's text, OutOfMemory(N) for the
    // twiddles, or SizeOverflow when the scratch length does not fit the size type.
    static Result<ExecutorHandle<T>> create(std::size_t n);
    // What the claims of create(n) and of its FFT's planning ask in all (see
    // room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t n);

    Type3ViaFft(std::size_t n, ComplexFftHandle<T> fft, Table<Complex<T>> twiddles, std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // Z (N complex values), then the engine's scratch (s complex values): 2 (N + s).
    std::size_t scratch_length() const override { return scratch_length_; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    Table<Complex<T>> twiddles_;  // e^(-i pi k / (2N))
    ComplexFftHandle<T> fft_;
    SpectrumMultiplierHandle<T> multiplier_;
    std::size_t n_;
    std::size_t fft_scratch_;  // complex values
    std::size_t scratch_length_;
};

template <class T> using Dct3ViaFft = Type3ViaFft<T, TransformType::Dct3>;
template <class T> using Dst3ViaFft = Type3ViaFft<T, TransformType::Dst3>;

extern template class Type3ViaFft<float, TransformType::Dct3>;
extern template class Type3ViaFft<double, TransformType::Dct3>;
extern template class Type3ViaFft<float, TransformType::Dst3>;
extern template class Type3ViaFft<double, TransformType::Dst3>;

}  // namespace velta
