// Vector widths of the engine and the choice between them at run time.
#pragma once

#include <cstddef>

#include "complex.hpp"

namespace velta::fft {

// Complex values per machine vector of 16 bytes, the width every x86-64 and
// every NEON unit has, and of 32 bytes, the width of AVX.
template <class T>
constexpr std::size_t narrow_lanes = 16 / sizeof(Complex<T>) > 0 ? 16 / sizeof(Complex<T>) : 1;
template <class T>
constexpr std::size_t wide_lanes = 2 * narrow_lanes<T>;

// On x86-64 a function marked VELTA_FFT_DISPATCH is compiled twice, for the
// baseline and for AVX2, and the loader picks the copy the processor can run
// (GCC function multiversioning); everything it calls is inlined into each
// copy. Both copies round the same operations in the same order (AVX2 brings
// no fused multiply-add), so their results are identical. The wide lanes are
// only taken where processor_has_wide_vectors() says so.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELTA_FFT_DISPATCH __attribute__((target_clones("avx2", "default"), flatten))
inline bool processor_has_wide_vectors() {
    // Harmless when the runtime has already filled in the processor model; needed if it has not yet.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
#define VELTA_FFT_DISPATCH __attribute__((flatten))
inline bool processor_has_wide_vectors() { return false; }
#endif

}  // namespace velta::fft
