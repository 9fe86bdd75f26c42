// Where the FFT-based type-II executors obtain their plans: the FFT adapter,
// unless a test has put a source of its own in its place to stand in for a
// failing engine.
#pragma once

#include <atomic>
#include <cstddef>

#include "fft_adapter.hpp"

namespace velta {

template <class T>
struct Type2FftSource {
    Result<RealToComplexFftHandle<T>> (*real)(std::size_t n);
    Result<ComplexFftHandle<T>> (*complex)(std::size_t n, bool inverse);
};

// The source in use; null means the adapter.
template <class T>
inline std::atomic<const Type2FftSource<T>*> type2_fft_source{nullptr};

template <class T>
Result<RealToComplexFftHandle<T>> type2_real_fft(std::size_t n) {
    const Type2FftSource<T>* source = type2_fft_source<T>.load();
    return source ? source->real(n) : make_r2c_fft<T>(n);
}

template <class T>
Result<ComplexFftHandle<T>> type2_forward_fft(std::size_t n) {
    const Type2FftSource<T>* source = type2_fft_source<T>.load();
    return source ? source->complex(n, false) : make_complex_fft<T>(n, false);
}

}  // namespace velta
