// Where the FFT-based executors obtain their plans: the FFT adapter, unless a
// test has put a source of its own in its place to stand in for a failing
// engine.
#pragma once

#include <atomic>
#include <cstddef>

#include "fft_adapter.hpp"

namespace velta {

template <class T>
struct FftSource {
    Result<RealToComplexFftHandle<T>> (*real)(std::size_t n);
    Result<ComplexFftHandle<T>> (*complex)(std::size_t n, bool inverse);
};

// The source in use; null means the adapter.
template <class T>
inline std::atomic<const FftSource<T>*> fft_source{nullptr};

template <class T>
Result<RealToComplexFftHandle<T>> planned_r2c_fft(std::size_t n) {
    const FftSource<T>* source = fft_source<T>.load();
    return source ? source->real(n) : make_r2c_fft<T>(n);
}

template <class T>
Result<ComplexFftHandle<T>> planned_forward_fft(std::size_t n) {
    const FftSource<T>* source = fft_source<T>.load();
    return source ? source->complex(n, false) : make_complex_fft<T>(n, false);
}

}  // namespace velta
