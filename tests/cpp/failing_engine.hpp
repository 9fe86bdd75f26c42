// Stand-in FFT engines for the tests of the FFT-based executors: one refuses
// every plan, the other hands out plans of the wrong length, which the real
// engine then refuses to run. A ScopedFftSource puts one in place of the
// adapter for its lifetime.
#pragma once

#include <cstddef>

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

}  // namespace velta::testing
