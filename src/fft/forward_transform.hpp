// One algorithm of the engine: an unnormalised forward DFT of one block, in
// place, with caller scratch. Composite algorithms hold their inner transforms
// through this interface; the call is made once per block, never per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <expected>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "complex.hpp"
#include "fft/engine_error.hpp"
#include "fft/tables.hpp"

namespace velta::fft {

template <class T>
class ForwardTransform {
public:
    virtual ~ForwardTransform() = default;
    virtual std::size_t length() const = 0;
    // Complex values of scratch that run() needs.
    virtual std::size_t scratch_length() const = 0;
    // data: length() values, transformed in place; scratch: scratch_length() values.
    virtual void run(Complex<T>* data, Complex<T>* scratch) const = 0;
    // The transform of `input` into `output` (distinct buffers); input is not written.
    virtual void run_out_of_place(const Complex<T>* input, Complex<T>* output, Complex<T>* scratch) const {
        std::copy(input, input + length(), output);
        run(output, scratch);
    }
};

// Shared: one plan may hold a transform in several places (see plan_sharing.hpp).
template <class T>
using TransformPointer = std::shared_ptr<const ForwardTransform<T>>;

// The fastest algorithm the engine has for length n >= 1.
template <class T>
std::expected<TransformPointer<T>, EngineError> plan_forward(std::size_t n);

// The same for bins 0 ... bins-1 of the DFT alone (1 <= bins <= n): its run()
// leaves the other bins unspecified, which lets a prime length n convolve
// over fewer terms.
template <class T>
std::expected<TransformPointer<T>, EngineError> plan_first_bins(std::size_t n, std::size_t bins);

// What the claims of plan_first_bins(n, bins) and of the transforms it plans
// ask in all (see room.hpp), from the rules of its route, without building
// anything: a bound of what it builds, for a plan that builds before it plans
// this transform.
template <class T>
std::size_t claimed_bytes(std::size_t n, std::size_t bins);

// Whether plan_forward(n) runs Rader's algorithm.
bool planned_by_rader(std::size_t n);

extern template std::expected<TransformPointer<float>, EngineError> plan_first_bins<float>(std::size_t, std::size_t);
extern template std::expected<TransformPointer<double>, EngineError> plan_first_bins<double>(std::size_t,
                                                                                             std::size_t);
extern template std::expected<TransformPointer<float>, EngineError> plan_forward<float>(std::size_t);
extern template std::expected<TransformPointer<double>, EngineError> plan_forward<double>(std::size_t);
extern template std::size_t claimed_bytes<float>(std::size_t, std::size_t);
extern template std::size_t claimed_bytes<double>(std::size_t, std::size_t);

}  // namespace velta::fft
