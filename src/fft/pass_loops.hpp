// The loops of a pass over vectors of lanes; included only by the files that
// instantiate run_pass (see fft/pass.hpp).
#pragma once

// The 32-byte vectors of the wide lanes never cross a call: everything that
// takes them is inlined, so the ABI note about passing them without AVX does
// not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cstddef>

#include "fft/butterflies.hpp"
#include "fft/dispatch.hpp"
#include "fft/lanes.hpp"
#include "fft/pass.hpp"

namespace velta::fft {

// L neighbouring positions (or blocks, when ido = 1) go through the butterfly
// side by side, and `Groups` such sets of L one after the other in each step:
// their values share cache lines, which are then read and written whole at
// once. Legs at strides of a power of two fall in one set of the cache; with
// 16 of them in and out a line would be gone before the next step came back
// for its other half.
// The loop of the pass (over blocks when ido = 1, else over positions) runs
// from `begin` to `end`, a whole number of steps of L * Groups.
template <std::size_t L, std::size_t Groups, class T, class Butterfly>
VELTA_FFT_INLINE void butterfly_pass(const Butterfly& butterfly, const Pass<T>& pass, std::size_t begin,
                                     std::size_t end) {
    using V = Lanes<T, L>;
    constexpr std::size_t fixed = Butterfly::radix;
    constexpr std::size_t capacity = [] {
        if constexpr (fixed != 0)
            return fixed;
        else
            return Butterfly::capacity;
    }();
    std::size_t p = fixed;
    if constexpr (fixed == 0) p = butterfly.p;
    const std::size_t ido = pass.ido;
    const std::size_t l1 = pass.l1;
    V a[Groups][capacity];
    if (ido == 1) {
        for (std::size_t k = begin; k < end; k += L * Groups) {
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) {
                const std::size_t block = k + g * L;
                if constexpr (L > 1 && fixed != 0 && fixed % L == 0) {
                    // The legs of L blocks are L contiguous runs: load them transposed.
#pragma GCC unroll 16
                    for (std::size_t m = 0; m < p; m += L) V::load_transposed(pass.cc + block * p + m, p, a[g] + m);
                } else {
#pragma GCC unroll 16
                    for (std::size_t j = 0; j < p; ++j) a[g][j] = V::gather(pass.cc + block * p + j, p);
                }
            }
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) butterfly(a[g]);
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) a[g][j].store(pass.ch + k + g * L + l1 * j);
        }
        return;
    }
    const std::size_t out_stride = ido * l1;
    for (std::size_t k = 0; k < l1; ++k) {
        const Complex<T>* in = pass.cc + k * p * ido;
        Complex<T>* out = pass.ch + k * ido;
        for (std::size_t i = begin; i < end; i += L * Groups) {
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) a[g][j] = V::load(in + i + g * L + ido * j);
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) butterfly(a[g]);
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) a[g][0].store(out + i + g * L);
#pragma GCC unroll 16
            for (std::size_t j = 1; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) {
                    const std::size_t at = i + g * L;
                    const Complex<T>* w = pass.tw + twiddle_index<T>(p, j, at);
                    a[g][j].turned_by(V::load(w), V::load(w + twiddle_group<T>)).store(out + at + out_stride * j);
                }
        }
    }
}

// Addresses this many bytes apart fall in one set of the first-level cache
// (48 KiB of 12 ways, or 32 KiB of 8, in lines of 64 bytes).
constexpr std::size_t cache_set_period = 4096;

// The loop of the pass in the widest lanes that fit, the wide ones only in
// the wide copy, and two sets of them per step where they make up a cache
// line and the output legs, n/p apart, share sets; what is left over in
// narrower lanes, down to single values. Every lane rounds alike, so the
// split leaves the results as they are (odd lengths, whose loops no vector
// divides, ran in single values throughout: complex 4095 went from 1.26 to
// 0.8 of FFTW's time in double).
// The steps of L * Groups that fit in the loop from `done` on; returns where they end.
template <std::size_t L, std::size_t Groups, class T, class Butterfly>
VELTA_FFT_INLINE std::size_t run_steps(const Butterfly& butterfly, const Pass<T>& pass, std::size_t done,
                                       std::size_t loop) {
    const std::size_t end = done + (loop - done) / (L * Groups) * (L * Groups);
    if (end > done) butterfly_pass<L, Groups>(butterfly, pass, done, end);
    return end;
}

// Radices up to this one go two sets of lanes per step wherever they can:
// the values of both butterflies fit the sixteen vector registers, and the
// two independent chains of operations overlap (twiddled passes of 64 points
// in double: radix 3 1.25 -> 1.10 ns per point, radix 5 1.87 -> 1.48 ns),
// where radix 8 then spills (1.10 -> 1.17 ns in its last pass).
inline constexpr std::size_t largest_paired_radix = 5;

template <bool Wide, class T, class Butterfly>
VELTA_FFT_INLINE void run_pass_lanes(const Butterfly& butterfly, const Pass<T>& pass) {
    const std::size_t loop = pass.ido == 1 ? pass.l1 : pass.ido;
    std::size_t done = 0;
    if constexpr (Wide) {
        constexpr bool paired = Butterfly::radix != 0 && Butterfly::radix <= largest_paired_radix;
        const bool legs_share_sets = pass.ido * pass.l1 * sizeof(Complex<T>) >= cache_set_period;
        if (paired || legs_share_sets) done = run_steps<wide_lanes<T>, 2>(butterfly, pass, done, loop);
        done = run_steps<wide_lanes<T>, 1>(butterfly, pass, done, loop);
    }
    if constexpr (narrow_lanes<T> > 1) done = run_steps<narrow_lanes<T>, 1>(butterfly, pass, done, loop);
    run_steps<1, 1>(butterfly, pass, done, loop);
}

template <class T, class Butterfly>
void run_pass(const Butterfly& butterfly, const Pass<T>& pass, bool wide) {
    run_copy(wide, [&](auto wide_copy) {
        // Copies of the copy's own: no store of the pass can then reach the
        // butterfly's constants, which stay in registers instead of being
        // loaded again after every store.
        const Butterfly constants = butterfly;
        const Pass<T> geometry = pass;
        run_pass_lanes<decltype(wide_copy)::value>(constants, geometry);
    });
}

}  // namespace velta::fft
