// Vector widths of the engine and the choice between them at run time.
#pragma once

#include <cstddef>
#include <type_traits>

#include "complex.hpp"

namespace velta::fft {

// Complex values per machine vector of 16 bytes, the width every x86-64 and
// every NEON unit has, and of 32 bytes, the width of AVX.
template <class T>
constexpr std::size_t narrow_lanes = 16 / sizeof(Complex<T>) > 0 ? 16 / sizeof(Complex<T>) : 1;
template <class T>
constexpr std::size_t wide_lanes = 2 * narrow_lanes<T>;

// The vector loops of the engine are compiled in two copies: the baseline
// one, with 16-byte vectors, for every processor of the target, and on x86-64
// (GCC) a wide one for AVX2 that also runs 32-byte vectors. Everything a copy
// calls is inlined into it (flatten), so each is compiled for its own
// instruction set. Both round the same operations in the same order (AVX2
// brings no fused multiply-add), so their results are identical.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
inline constexpr bool wide_copy_built = true;
#define VELTA_FFT_WIDE_COPY __attribute__((target("avx2"), flatten))
#else
inline constexpr bool wide_copy_built = false;
#define VELTA_FFT_WIDE_COPY __attribute__((flatten))
#endif

// Whether plans take the wide copy: it is built, the processor runs AVX2, and
// the environment variable VELTA_FFT_BASELINE is unset, empty or "0". Setting
// it runs the baseline copy, the one processors without AVX2 take; the tests
// use it to cover that copy. Decided once per process. The fixed-length
// kernels' vector loops (kernels/fixed_kernel.hpp) follow the same choice.
bool wide_copy_enabled();

template <class Work>
VELTA_FFT_WIDE_COPY void run_wide_copy(const Work& work) {
    work(std::true_type{});
}

template <class Work>
__attribute__((flatten)) void run_baseline_copy(const Work& work) {
    work(std::false_type{});
}

// Calls work(std::bool_constant<wide>{}) inside the copy compiled for it; a
// plan passes the wide_copy_enabled() it saw when it was made.
template <class Work>
void run_copy(bool wide, const Work& work) {
    if constexpr (wide_copy_built) {
        if (wide) return run_wide_copy(work);
    }
    run_baseline_copy(work);
}

}  // namespace velta::fft
