// DCT-IV of an even length N over one forward complex FFT of N run as a batch
// of two: the even outputs from the transform of one pre-twiddled sequence A,
// the odd outputs from that of a second sequence B, each from half its bins.
#pragma once

#include <cstddef>
#include <span>

#include "complex.hpp"
#include "executor.hpp"
#include "fft_adapter.hpp"
#include "memory.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

template <class T>
class Dct4FftEven final : public Dct4BatchExecutor<Dct4FftEven<T>, T> {
public:
    // Over a forward complex plan of even length N, which it takes over;
    // OutOfMemory(3N) when the table cannot be had, SizeOverflow when its
    // size or the scratch length does not fit the size type.
    static Result<ExecutorHandle<T>> create(ComplexFftHandle<T> fft);

    Dct4FftEven(ComplexFftHandle<T> fft, Table<T> twiddles, std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // A and B (N complex values each), then the engine's scratch (s values): 4N + 2s samples.
    std::size_t scratch_length() const override { return scratch_length_; }
    template <class Access = dct4_access::Direct>
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    // Three rows of N complex values: e^(-i pi k / (2N)), e^(-i pi 3k / (2N)),
    // e^(-i pi (2k+1) / (4N)), their real and imaginary parts apart (see fft_even.cpp).
    Table<T> twiddles_;
    ComplexFftHandle<T> fft_;
    std::size_t n_;
    std::size_t fft_scratch_;  // complex values
    std::size_t scratch_length_;
};

extern template class Dct4FftEven<float>;
extern template class Dct4FftEven<double>;

}  // namespace velta
