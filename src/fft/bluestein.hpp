// Bluestein's algorithm for any length n: with jk = (j^2 + k^2 - (k-j)^2)/2
// the DFT becomes a convolution with the chirp e^(-i pi k^2/n), computed with
// two forward transforms of a smooth length m >= n + b - 1 for the first b
// bins: 2n - 1 for all of them, about 3n/2 for the half a real input needs.
#pragma once

#include <cstddef>
#include <expected>

#include "fft/engine_error.hpp"
#include "fft/factor_table.hpp"
#include "fft/forward_transform.hpp"

namespace velta::fft {

template <class T>
class BluesteinFft final : public ForwardTransform<T> {
public:
    // Bins 0 ... bins-1 of run()'s output are the DFT's, bins <= n; the
    // others are left unspecified.
    static std::expected<TransformPointer<T>, EngineError> create(std::size_t n, std::size_t bins);
    // What the claims of create(n, bins) and of the transform it plans ask in
    // all (see room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t n, std::size_t bins);

    BluesteinFft(TransformPointer<T> inner, FactorTable<T> chirp, FactorTable<T> kernel, std::size_t bins);

    std::size_t length() const override { return chirp_.size(); }
    std::size_t scratch_length() const override { return scratch_length_; }
    void run(Complex<T>* data, Complex<T>* scratch) const override;

private:
    TransformPointer<T> inner_;  // forward transform of m
    FactorTable<T> chirp_;       // e^(-i pi k^2/n), k < n
    FactorTable<T> kernel_;      // transform of the conjugate chirp, divided by m
    std::size_t bins_;
    std::size_t scratch_length_;
    bool wide_;  // the processor runs 32-byte vectors
};

extern template class BluesteinFft<float>;
extern template class BluesteinFft<double>;

}  // namespace velta::fft
