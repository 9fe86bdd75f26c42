// One pass of the mixed-radix transform: the butterflies of one factor p
// over the whole sequence, from one buffer into the other.
#pragma once

#include <cstddef>

#include "complex.hpp"
#include "fft/dispatch.hpp"

namespace velta::fft {

// The twiddles of a stage come in groups of G = wide_lanes positions i; a
// group holds, for j = 1 ... p-1 in turn, the G twiddles w of those positions
// as real pairs (w.re, w.re) and then as signed imaginary pairs (-w.im, w.im),
// the operands of Lanes::turned_by as they are loaded: the product then takes
// no shuffle of the twiddle (a radix-8 pass of 512 points: 1.75 -> 1.45 ns per
// point in double). A pass reads them in one stream, whatever its lane count.
template <class T>
constexpr std::size_t twiddle_group = wide_lanes<T>;

// Where the real pair of twiddle (j, i) is; its signed imaginary pair is twiddle_group<T> further on.
template <class T>
std::size_t twiddle_index(std::size_t p, std::size_t j, std::size_t i) {
    constexpr std::size_t g = twiddle_group<T>;
    return (i / g) * 2 * (p - 1) * g + 2 * (j - 1) * g + i % g;
}

// The twiddle stored at twiddle_index<T>(p, j, i).
template <class T>
Complex<T> twiddle_at(const Complex<T>* twiddles, std::size_t index) {
    return {twiddles[index].re, twiddles[index + twiddle_group<T>].im};
}

// The input of a pass is cc[i + ido (j + p k)] and its output ch[i + ido (k + l1 j)]
// for leg j < p, block k < l1 and position i < ido; legs j >= 1 of the output
// are turned by the twiddles (j, i) of the stage (see twiddle_index). The last
// pass (ido = 1) needs no twiddles.
template <class T>
struct Pass {
    std::size_t ido;
    std::size_t l1;
    const Complex<T>* cc;
    Complex<T>* ch;
    const Complex<T>* tw;
};

// Runs the pass through `butterfly` (see fft/butterflies.hpp) in the copy
// that `wide` chooses (see run_copy). Defined in fft/pass_loops.hpp and
// instantiated for each butterfly in exactly one file of fft/passes/, per
// precision and group of radices: every instance is a large flattened loop
// nest, and apart they compile in parallel and in less time than together.
template <class T, class Butterfly>
void run_pass(const Butterfly& butterfly, const Pass<T>& pass, bool wide);

}  // namespace velta::fft
