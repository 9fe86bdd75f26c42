// The mixed-radix transform: a Stockham (self-sorting) decimation in frequency
// over the factors of n, one pass per factor between the data and the scratch.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <vector>

#include "fft/engine_error.hpp"
#include "fft/factors.hpp"
#include "fft/forward_transform.hpp"
#include "memory.hpp"

namespace velta::fft {

template <class T>
class MixedRadixFft final : public ForwardTransform<T> {
public:
    // One factor of n, transformed either by a butterfly of the engine
    // (radix 2, 3, 4, 5, 7, 8, 11, 12, 13, 17 or a generic odd prime) or, for a large prime, by
    // a transform planned for it. Its tables are parts of the plan's tables
    // (see Tables).
    struct Stage {
        std::size_t radix;
        std::size_t l1;   // product of the radices before this one
        std::size_t ido;  // n / (l1 radix)
        // The twiddles w = e^(-2 pi i j l1 i'/n) for i' < ido and 1 <= j < radix,
        // grouped as the passes read them (see twiddle_index).
        std::span<const Complex<T>> twiddles;
        // Odd radices: cos and sin of 2 pi jm/radix, see odd_radix_butterfly;
        // radix 12: those of its radix 3.
        // Radix 8: cos(pi/4).
        std::span<const T> cosines;
        std::span<const T> sines;
        // Odd radices from 11 on: the same, paired for odd_radix_single.
        std::span<const Complex<T>> coefficient_pairs;
        TransformPointer<T> inner;  // large primes only
    };

    // Every stage's tables, one after another in three allocations, where a
    // table each cost a short plan more than its values.
    struct Tables {
        Table<Complex<T>> twiddles;
        Table<T> constants;  // cosines and sines
        Table<Complex<T>> coefficient_pairs;
    };

    // `factors` multiply to n, in the order of the passes; every factor larger
    // than largest_butterfly_radix gets a planned inner transform.
    static std::expected<TransformPointer<T>, EngineError> create(std::size_t n,
                                                                  const FactorList& factors);
    // What the claims of create(n, factors) and of the transforms it plans
    // ask in all (see room.hpp), without building.
    static std::size_t claimed_bytes(std::size_t n, const FactorList& factors);

    // `wide`: the processor runs 32-byte vectors.
    MixedRadixFft(std::size_t n, std::vector<Stage> stages, Tables tables, std::size_t scratch_length, bool wide)
        : n_(n), stages_(std::move(stages)), tables_(std::move(tables)), scratch_length_(scratch_length), wide_(wide) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return scratch_length_; }
    void run(Complex<T>* data, Complex<T>* scratch) const override;
    void run_out_of_place(const Complex<T>* input, Complex<T>* output, Complex<T>* scratch) const override;

private:
    std::size_t n_;
    std::vector<Stage> stages_;
    Tables tables_;  // what the stages' tables are parts of
    std::size_t scratch_length_;
    bool wide_;
};

// Beyond this prime a butterfly's O(p^2) cost loses to a planned transform.
inline constexpr std::size_t largest_butterfly_radix = 31;

extern template class MixedRadixFft<float>;
extern template class MixedRadixFft<double>;

}  // namespace velta::fft
