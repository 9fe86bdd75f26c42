// A plan of the forward DFT of n real samples, producing bins 0 ... n/2.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>

#include "complex.hpp"
#include "fft/engine_error.hpp"
#include "fft/forward_transform.hpp"
#include "fft/odd_real_fft.hpp"
#include "memory.hpp"

namespace velta::fft {

template <class T>
class RealToComplexFft {
public:
    // Plans length n >= 1; fails (never throws) when tables cannot be allocated.
    static std::expected<std::shared_ptr<const RealToComplexFft>, EngineError> create(std::size_t n);
    // What the claims of create(n) and of the transforms it plans ask in all
    // (see room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t n);

    // input: k >= 1 blocks of n samples, left as they are (callers may not
    // count on that); output: k blocks of n/2 + 1 bins. Allocates scratch.
    Outcome execute(std::span<T> input, std::span<Complex<T>> output) const;
    // The same with caller scratch of at least complex_scratch_length() values.
    Outcome execute_with_scratch(std::span<T> input, std::span<Complex<T>> output,
                                 std::span<Complex<T>> scratch) const;

    std::size_t real_length() const { return n_; }
    std::size_t complex_scratch_length() const { return scratch_length_; }
    // Bins per transform: n/2 + 1.
    std::size_t complex_length() const { return n_ / 2 + 1; }

    // Even n: `inner` is a forward transform of n/2, and the twiddles
    // w = e^(-2 pi i k/n), k = 0 ... n/4, are held turned and halved, as
    // v = -i w / 2, in the form of the vector product: (v.re, v.re) and
    // (-v.im, v.im). Odd n: `odd` is the
    // whole transform, and there is neither `inner` nor twiddles.
    RealToComplexFft(std::size_t n, TransformPointer<T> inner, std::unique_ptr<const OddRealFft<T>> odd,
                     Table<Complex<T>> real_pairs, Table<Complex<T>> signed_imaginary);

private:
    void transform_even(const T* input, Complex<T>* output, Complex<T>* scratch) const;

    std::size_t n_;
    TransformPointer<T> inner_;
    std::unique_ptr<const OddRealFft<T>> odd_;
    Table<Complex<T>> real_pairs_;
    Table<Complex<T>> signed_imaginary_;
    std::size_t scratch_length_;
    bool wide_;  // the processor runs 32-byte vectors
};

extern template class RealToComplexFft<float>;
extern template class RealToComplexFft<double>;

}  // namespace velta::fft
