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
// larger prime (or 1) runs the complex transform of its samples (see
// odd_real_route for the rest).
// The largest prime whose real transform sums its pairs directly, in
// (n-1)^2/2 products along vectors of the bins, rather than through the
// complex transform of n; single precision, twice as many values to a
// vector, goes further (127 in single: 1.6 -> 0.97 us; in double 2.2 ->
// 2.4 us, where 97 still gained, 1.24 -> 1.15 us).
template <class T>
inline constexpr std::size_t largest_direct_real_prime = sizeof(T) < sizeof(double) ? 127 : 97;

// The largest factor p of a split whose first pass sums each column's p terms
// directly, about p/2 products a sample, rather than running the complex DFT
// of p over two columns at a time, O(log p) a sample. Measured in ns a sample,
// summed / transformed, for n = p m with m of 3, 5 and 7 about 2^11 / p,
// 2^14 / p, 2^17 / p and 2^20 / p (bench_odd_real_routes): in double 47: 6.3
// / 9.4, 6.9 / 9.6, 7.5 / 8.7, 12.8 / 11.1; 53: 7.8 / 7.7, 7.3 / 7.4, 7.5 /
// 6.5, 13.1 / 9.8; 61: 10.7 / 7.8, 7.6 / 7.2, 9.7 / 6.8, 15.8 / 9.8 (from 37
// to 47 the transformed pass gains up to 16% at 2^20 but loses up to 33% at
// 2^11 and 2^14); in single 67: 5.2 / 5.1, 5.7 / 7.2, 4.4 / 5.2, 5.6 / 6.0;
// 71: 5.4 / 5.0, 6.1 / 7.7, 4.3 / 5.5, 8.2 / 6.6; 89: 7.6 / 5.8, 7.2 / 5.8,
// 5.3 / 4.2, 8.9 / 5.6. Beyond, the sums grow with p: at 1009 and 2^17, 123 /
// 7.2 in double and 66 / 4.5 in single; at 10007, 98 (double) and 156
// (single) times. The complex transform of all n samples took 1.04 to 2.9
// times the transformed split's time at every p from 11 to 10^4.
template <class T>
inline constexpr std::size_t largest_summed_radix = sizeof(T) < sizeof(double) ? 67 : 47;

// How the transform of n runs: its prime pairs summed directly (`direct`), the
// complex transform of its samples (`whole`), or a split of n = p m whose
// first pass sums each column's p terms directly (`summed_split`) or runs the
// complex DFT of p over two columns at a time (`transformed_split`).
struct OddRealRoute {
    enum class Kind { direct, whole, summed_split, transformed_split };
    Kind kind;
    std::size_t p = 0;  // the factor split off
};

// The route create(n) takes, from n alone: its memory can be reckoned from
// it before anything is built.
template <class T>
OddRealRoute odd_real_route(std::size_t n);

template <class T>
class OddRealFft {
public:
    // `wide`: the copy of the real pass that runs (see run_copy); tests pick
    // each in turn to compare them.
    static std::expected<std::unique_ptr<const OddRealFft>, EngineError> create(std::size_t n,
                                                                                bool wide = wide_copy_enabled());
    // The same along a given route (a split's p a prime factor of n); inner
    // transforms take their own. Benchmarks and tests compare routes with it.
    static std::expected<std::unique_ptr<const OddRealFft>, EngineError> create(std::size_t n, OddRealRoute route,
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
        // The complex DFT of p for a transformed first pass, else null.
        TransformPointer<T> columns;
        // The summed first pass's cos and sin of 2 pi jr/p at [(r-1) h + (j-1)], h = (p-1)/2.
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

    // The split of n, or null on the direct and whole routes: tests walk the plan by it.
    const Split* split() const { return split_.get(); }

    // `whole`: the complex transform of n on the whole route, owned by this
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
    const ForwardTransform<T>* whole_;  // the whole route
    std::unique_ptr<Split> split_;      // n split
    std::unique_ptr<Direct> direct_;    // n a prime up to largest_direct_real_prime<T>
    std::size_t scratch_length_;
    bool wide_;  // the processor runs 32-byte vectors
};

extern template class OddRealFft<float>;
extern template class OddRealFft<double>;

}  // namespace velta::fft
