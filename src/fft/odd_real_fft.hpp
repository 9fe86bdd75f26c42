// The forward DFT of an odd number n of real samples, bins 0 ... (n-1)/2:
// half the work of the complex transform of the same samples.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>

#include "complex.hpp"
#include "fft/dispatch.hpp"
#include "fft/engine_error.hpp"
#include "fft/forward_transform.hpp"
#include "memory.hpp"

namespace velta::fft {

// n = p m with p a prime factor of n (see create): the first pass of the
// decimation in frequency, over real legs a_j[i] = x[i + m j] (j < p, i < m),
// gives the legs y_r[i] = e^(-2 pi i r i/n) sum_j a_j[i] e^(-2 pi i jr/p),
// whose DFTs of length m are the bins X[r + p k]. Leg 0 is real and goes to
// the real transform of m; of the others, y_(p-r) = conj y_r, so only
// r = 1 ... (p-1)/2 go through the complex transform of m. n prime up to
// largest_direct_real_prime<T> sums its symmetric pairs directly (see Direct); a
// larger prime (or 1) runs the complex transform of its samples.
// The largest prime whose real transform sums its pairs directly, in
// (n-1)^2/2 products along vectors of the bins, rather than through the
// complex transform of n; single precision, twice as many values to a
// vector, goes further (127 in single: 1.6 -> 0.97 us; in double 2.2 ->
// 2.4 us, where 97 still gained, 1.24 -> 1.15 us).
template <class T>
inline constexpr std::size_t largest_direct_real_prime = sizeof(T) < sizeof(double) ? 127 : 97;

template <class T>
class OddRealFft {
public:
    // `wide`: the copy of the real pass that runs (see run_copy); tests pick
    // each in turn to compare them.
    static std::expected<std::unique_ptr<const OddRealFft>, EngineError> create(std::size_t n,
                                                                                bool wide = wide_copy_enabled());
    // What the claims of create(n) and of the transforms it plans ask in all
    // (see room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t n);

    // input: n samples; output: (n+1)/2 bins; scratch: scratch_length() values.
    void run(const T* input, Complex<T>* output, Complex<T>* scratch) const;
    std::size_t scratch_length() const { return scratch_length_; }

    struct Split {
        std::size_t p;
        std::size_t m;
        TransformPointer<T> legs;               // complex DFT of m
        std::unique_ptr<const OddRealFft> rest;  // real DFT of m, for leg 0
        // cos and sin of 2 pi jr/p at [(r-1) h + (j-1)], h = (p-1)/2.
        Table<T> cosines;
        Table<T> sines;
        // e^(-2 pi i r i/n) at [(r-1) m + i], r <= h, as real and imaginary parts.
        Table<T> twiddle_re;
        Table<T> twiddle_im;
    };

    // Bin r of a small prime n is t - i u with t = x_0 + sum_j s_j cos(2 pi jr/n)
    // and u = sum_j d_j sin(2 pi jr/n), s_j = x_j + x_(n-j), d_j = x_j - x_(n-j):
    // rows of cosines and sines, one row per j, one position per bin r, so
    // that vectors run along the bins.
    struct Direct {
        std::size_t row;  // (n-1)/2 rounded up to whole vectors of the wide copy
        // cos and sin of 2 pi jr/n at [(j-1) row + r-1]; 0 past r = (n-1)/2.
        Table<T> cosines;
        Table<T> sines;
    };

    // `whole`: the complex transform of a larger prime n or 1, owned by this
    // plan when `owned` holds it, else by the plan that holds this one.
    OddRealFft(std::size_t n, TransformPointer<T> owned, const ForwardTransform<T>* whole, std::unique_ptr<Split> split,
               std::unique_ptr<Direct> direct, std::size_t scratch_length, bool wide);

private:
    static std::expected<std::unique_ptr<const OddRealFft>, EngineError> of_whole(std::size_t n, TransformPointer<T> owned,
                                                                                  const ForwardTransform<T>& whole,
                                                                                  bool wide);
    void run_split(const T* input, Complex<T>* output, Complex<T>* scratch) const;
    void run_direct(const T* input, Complex<T>* output) const;

    std::size_t n_;
    TransformPointer<T> owned_;
    const ForwardTransform<T>* whole_;  // n a larger prime or 1
    std::unique_ptr<Split> split_;      // n composite
    std::unique_ptr<Direct> direct_;    // n a prime up to largest_direct_real_prime<T>
    std::size_t scratch_length_;
    bool wide_;  // the processor runs 32-byte vectors
};

extern template class OddRealFft<float>;
extern template class OddRealFft<double>;

}  // namespace velta::fft
