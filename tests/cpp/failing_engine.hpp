// Stand-in FFT engines for the tests of the FFT-based executors: one refuses
// every plan, one hands out plans of the wrong length, which the real engine
// then refuses to run, one hands out complex plans that it can make refuse to
// run after a number of transforms, and one hands out complex plans that
// change nothing, to show what an executor does around them. A
// ScopedFftSource puts one in place of the adapter for its lifetime.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "fft/forward_transform.hpp"
#include "fft_plans.hpp"

namespace velta::testing {

template <class T>
Result<RealToComplexFftHandle<T>> refusing_real(std::size_t) {
    return fail(DctError::cant_create_underlying_fft("the engine refused"));
}
template <class T>
Result<ComplexFftHandle<T>> refusing_complex(std::size_t, bool) {
    return fail(DctError::cant_create_underlying_fft("the engine refused"));
}
template <class T>
Result<RealToComplexFftHandle<T>> mismatched_real(std::size_t) {
    return make_r2c_fft<T>(3);
}
template <class T>
Result<ComplexFftHandle<T>> mismatched_complex(std::size_t, bool) {
    return make_complex_fft<T>(3, false);
}

// The real engine's transform of length n, except that once armed with a
// number of runs, it asks for one complex value of scratch more after those
// runs: the engine then refuses every later call for too short a scratch.
// Executors read the scratch length when they are built, unarmed.
template <class T>
inline std::atomic<int> runs_before_refusal{-1};

template <class T>
class RefusingAfterRuns final : public fft::ForwardTransform<T> {
public:
    explicit RefusingAfterRuns(fft::TransformPointer<T> inner) : inner_(std::move(inner)) {}
    std::size_t length() const override { return inner_->length(); }
    std::size_t scratch_length() const override {
        return inner_->scratch_length() + (runs_before_refusal<T>.load() == 0 ? 1 : 0);
    }
    void run(Complex<T>* data, Complex<T>* scratch) const override {
        inner_->run(data, scratch);
        if (runs_before_refusal<T>.load() > 0) runs_before_refusal<T>.fetch_sub(1);
    }

private:
    fft::TransformPointer<T> inner_;
};

template <class T>
Result<ComplexFftHandle<T>> refusing_later_complex(std::size_t n, bool inverse) {
    auto transform = fft::plan_forward<T>(n);
    if (!transform) return fail(DctError::cant_create_underlying_fft(transform.error().display()));
    return std::make_shared<const ComplexFft<T>>(std::make_unique<const RefusingAfterRuns<T>>(std::move(*transform)),
                                                 inverse ? Direction::Inverse : Direction::Forward);
}

// A complex transform that leaves its data as it is: what an FFT-based
// executor does around its transform, its twiddles included, then shows
// plainly in its outputs.
template <class T>
class UnchangedTransform final : public fft::ForwardTransform<T> {
public:
    explicit UnchangedTransform(std::size_t n) : n_(n) {}
    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return 0; }
    void run(Complex<T>*, Complex<T>*) const override {}

private:
    std::size_t n_;
};

template <class T>
Result<ComplexFftHandle<T>> unchanged_complex(std::size_t n, bool inverse) {
    return std::make_shared<const ComplexFft<T>>(std::make_shared<const UnchangedTransform<T>>(n),
                                                 inverse ? Direction::Inverse : Direction::Forward);
}

template <class T>
class ScopedFftSource {
public:
    explicit ScopedFftSource(const FftSource<T>* source) { fft_source<T>.store(source); }
    ~ScopedFftSource() { fft_source<T>.store(nullptr); }
};

template <class T>
inline constexpr FftSource<T> refusing_engine{refusing_real<T>, refusing_complex<T>};
template <class T>
inline constexpr FftSource<T> mismatched_engine{mismatched_real<T>, mismatched_complex<T>};
// Complex plans of the asked length that refuse to run once armed (see
// RefusingAfterRuns); real plans are refused outright.
template <class T>
inline constexpr FftSource<T> refusing_later_engine{refusing_real<T>, refusing_later_complex<T>};
// Complex plans that change nothing (see UnchangedTransform); real plans are refused.
template <class T>
inline constexpr FftSource<T> unchanged_engine{refusing_real<T>, unchanged_complex<T>};

}  // namespace velta::testing
