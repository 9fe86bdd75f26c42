// A plan of a complex DFT of one length and direction: immutable, shareable
// between threads, run on batches of whole transforms with caller scratch.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>

#include "complex.hpp"
#include "fft/direction.hpp"
#include "fft/engine_error.hpp"
#include "fft/forward_transform.hpp"

namespace velta::fft {

template <class T>
class ComplexFft {
public:
    // Plans length n >= 1; fails (never throws) when tables cannot be allocated.
    static std::expected<std::shared_ptr<const ComplexFft>, EngineError> create(std::size_t n, Direction direction);

    // In place over k >= 1 consecutive transforms of length() values, allocating scratch.
    Outcome execute(std::span<Complex<T>> buffer) const;
    // The same with caller scratch of at least scratch_length() values; allocates nothing.
    Outcome execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>> scratch) const;

    Direction direction() const { return direction_; }
    std::size_t length() const { return transform_->length(); }
    std::size_t scratch_length() const { return transform_->scratch_length(); }

    ComplexFft(TransformPointer<T> transform, Direction direction)
        : transform_(std::move(transform)), direction_(direction) {}

private:
    TransformPointer<T> transform_;
    Direction direction_;
};

extern template class ComplexFft<float>;
extern template class ComplexFft<double>;

}  // namespace velta::fft
