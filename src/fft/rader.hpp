// Rader's algorithm for a prime length p: the DFT of the non-zero indices,
// permuted by powers of a primitive root, is a cyclic convolution of length
// p - 1, computed with two forward transforms of p - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>

#include "fft/engine_error.hpp"
#include "fft/factor_table.hpp"
#include "fft/forward_transform.hpp"
#include "memory.hpp"

namespace velta::fft {

template <class T>
class RaderFft final : public ForwardTransform<T> {
public:
    // p: an odd prime below 2^32 (so products of residues fit 64 bits).
    static std::expected<TransformPointer<T>, EngineError> create(std::size_t p);
    // What the claims of create(p) and of the transform it plans ask in all
    // (see room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t p);

    RaderFft(TransformPointer<T> inner, Table<std::uint32_t> input_order, Table<std::uint32_t> output_order,
             FactorTable<T> kernel);

    std::size_t length() const override { return input_order_.size() + 1; }
    std::size_t scratch_length() const override { return scratch_length_; }
    void run(Complex<T>* data, Complex<T>* scratch) const override;

private:
    TransformPointer<T> inner_;                // forward transform of p - 1
    Table<std::uint32_t> input_order_;   // g^q mod p
    Table<std::uint32_t> output_order_;  // g^-q mod p
    // The transform of e^(-2 pi i g^-q/p), divided by p - 1.
    FactorTable<T> kernel_;
    std::size_t scratch_length_;
    bool wide_;  // the processor runs 32-byte vectors
};

extern template class RaderFft<float>;
extern template class RaderFft<double>;

}  // namespace velta::fft
