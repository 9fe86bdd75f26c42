// DCT-IV of an odd length N over one forward real-to-complex FFT of N per
// block: the block permuted into a signed sequence of period 4N, transformed,
// the spectrum completed by conjugate symmetry, each output read from one bin.
#pragma once

#include <cstddef>
#include <span>

#include "executor.hpp"
#include "fft_adapter.hpp"
#include "type4/dst_fold.hpp"

namespace velta {

template <class T>
class Dct4Odd final : public Dct4BatchExecutor<Dct4Odd<T>, T> {
public:
    // Over a forward plan of odd length N, which it takes over; SizeOverflow
    // when the scratch length does not fit the size type.
    static Result<ExecutorHandle<T>> create(RealToComplexFftHandle<T> fft);

    Dct4Odd(RealToComplexFftHandle<T> fft, std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // The bins (N/2 + 1 values), the completed spectrum (N values), the
    // engine's scratch (s values), then the permuted block (N samples):
    // 4N + 2s + 1 samples.
    std::size_t scratch_length() const override { return scratch_length_; }
    template <class Access = dct4_access::Direct>
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    RealToComplexFftHandle<T> fft_;
    std::size_t n_;
    std::size_t fft_scratch_;  // complex values
    std::size_t scratch_length_;
};

extern template class Dct4Odd<float>;
extern template class Dct4Odd<double>;

}  // namespace velta
