// One pass of the mixed-radix transform: the butterflies of one factor p
// over the whole sequence, from one buffer into the other.
#pragma once

#include <cstddef>

#include "complex.hpp"
#include "fft/dispatch.hpp"

namespace velta::fft {

// The twiddles of a stage come in groups of G = wide_lanes positions i; a
// group holds, for j = 1 ... p-1 in turn, the G twiddles of those positions.
// A pass reads them in one stream, whatever its lane count.
template <class T>
constexpr std::size_t twiddle_group = wide_lanes<T>;

template <class T>
std::size_t twiddle_index(std::size_t p, std::size_t j, std::size_t i) {
    constexpr std::size_t g = twiddle_group<T>;
    return (i / g) * (p - 1) * g + (j - 1) * g + i % g;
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
