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

template <class T>
using TransformPointer = std::unique_ptr<const ForwardTransform<T>>;

// The fastest algorithm the engine has for length n >= 1.
template <class T>
std::expected<TransformPointer<T>, EngineError> plan_forward(std::size_t n);

// The forward DFT of `values` in double precision: tables of the single-
// precision plans are computed this way too, then rounded once. `planned`, when
// given, is a plan of that length already made; otherwise one is made here.
Outcome transform_in_double(std::vector<Complex<double>>& values, const ForwardTransform<double>* planned = nullptr);

// The plan itself when it is one in double precision, for transform_in_double.
template <class T>
const ForwardTransform<double>* same_plan_in_double(const ForwardTransform<T>& plan) {
    if constexpr (std::is_same_v<T, double>) {
        return &plan;
    } else {
        return nullptr;
    }
}

// exact[k] / divisor, rounded to T: a product with the rounded reciprocal,
// which adds no more than a rounding of double precision. In double
// precision the values are divided where they are.
template <class T>
std::expected<std::vector<Complex<T>>, EngineError> divided_and_rounded(std::vector<Complex<double>>&& exact,
                                                                        double divisor) {
    const double reciprocal = 1.0 / divisor;
    if constexpr (std::is_same_v<T, double>) {
        for (Complex<double>& value : exact) value = {value.re * reciprocal, value.im * reciprocal};
        return std::move(exact);
    } else {
        auto out = allocate_table<Complex<T>>(exact.size());
        if (!out) return out;
        for (std::size_t k = 0; k < exact.size(); ++k)
            (*out)[k] = {static_cast<T>(exact[k].re * reciprocal), static_cast<T>(exact[k].im * reciprocal)};
        return out;
    }
}

extern template std::expected<TransformPointer<float>, EngineError> plan_forward<float>(std::size_t);
extern template std::expected<TransformPointer<double>, EngineError> plan_forward<double>(std::size_t);

}  // namespace velta::fft
