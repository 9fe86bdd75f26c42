// Tables of sin(pi x), cos(pi x) and tan(pi x) at equally spaced fractions,
// bit for bit the values that sincospi, cospi and tanpi give for each entry's
// argument, at a few nanoseconds an entry instead of one call each.
//
// A table's entries j = 0 ... count-1 sit at the fractions
//     q_j = (j*step + offset) / denominator.
// Each entry's argument x_j is the double nearest q_j, rounded to T: the
// quotient in double precision of the numerator j*step + offset (j*step
// alone when there is no offset, so that a zero keeps its sign) and the
// denominator, both exact (below 2^53). Or,
// where the table builder forms it otherwise (a product with a rounded 1/N, a
// quotient in single precision, ...), the T value `argument(j)` returns, which
// must lie within a relative 2^-20 of q_j. `store(j, value)` receives the
// value of entry j, in rising j:
//
//     sincospi_table<T>(count, fractions, [argument,] store)     value SinCos<T>: sincospi(x_j)
//     cospi_table<T>(count, fractions, [argument,] store)        value T:         cospi(x_j)
//     tanpi_cospi_table<T>(count, fractions, [argument,] store)  value TanCos<T>: tanpi(x_j) and cospi(x_j)
//
// For example the twiddles (cos, -sin) of sincospi(-(2j+1)/(2N)), j < N/4:
//
//     sincospi_table<T>(n / 4, {.step = -2, .offset = -1, .denominator = 2 * n},
//                       [&](std::size_t j, SinCos<T> sc) { twiddles[j] = {sc.cos, -sc.sin}; });
//
// How: the rotations e^(i pi q_j) are products of a coarse and a fine rotation
// in double-double arithmetic; the small difference x_j - q_j turns them by a
// short Taylor step; each value is kept when a rounding test shows that its
// error bound cannot change the rounded result, and an entry whose test fails
// (about one in ten thousand: values near a zero of the function, single-
// precision arguments below 2^-13, and every multiple of 1/2) is the library
// function's own call. Tables shorter than the rotations they would start
// from are the function's calls throughout. Nothing is allocated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "fft/dispatch.hpp"
#include "trigonometry.hpp"

namespace velta {

template <class T>
struct TanCos {
    T tan;
    T cos;
};

// The fractions (step*j + offset) / denominator, j = 0, 1, 2, ...
struct FractionSequence {
    std::int64_t step;
    std::int64_t offset;
    std::uint64_t denominator;
};

namespace trig_table_detail {

enum class Function { SinCos, Cos, TanCos };

// The values of a batch of consecutive entries: sin and cos (SinCos), cos
// (Cos, in `first`) or tan and cos (TanCos); `decided[l]` is zero where the
// entry needs the library functions' call, all ones where it does not, and
// `all_decided` tells that no entry of a full batch (Block::capacity entries)
// needs it; it is false for a shorter one.
template <class T>
struct Block {
    // Several blocks of rotations (see below) at a time.
    static constexpr std::size_t capacity = 256;
    double arguments[capacity];  // the entries' arguments, converted to double
    T first[capacity];
    T second[capacity];
    std::int64_t decided[capacity];
    bool all_decided;
};

// The argument of every entry is the double nearest its fraction, rounded to T.
struct Nearest {};

// A table's denominator m in the forms the arithmetic needs.
struct Denominator {
    double value, hi, lo;                    // m = hi + lo, two short halves
    double inverse;                          // 1/m rounded
    double on_grid, on_grid_hi, on_grid_lo;  // 8192 m
    double inverse_on_grid;                  // 1/(8192 m), exactly inverse/8192
    bool on_the_grid;                        // m divides 8192: every n/m lies on the grid
};

// The rotations of a table (see the top of this header): entry j = hB + l
// of block h is the coarse rotation of block h times the fine rotation l.
class Rotations {
public:
    Rotations(FractionSequence fractions, std::size_t count);

    // Entries per block, B: a power of two from 4 to 64, so that a batch of
    // Block::capacity entries is whole blocks.
    static constexpr std::size_t longest_block = 64;

    // The next `length` entries (at most Block::capacity, and only the last
    // batch of a table shorter), their arguments in out.arguments, or, when
    // `nearest`, the nearest ones written there.
    template <class T, Function F>
    void next(std::size_t length, bool nearest, Block<T>& out);

    // The parts of a fine rotation: each as a multiple of 2^-26 (its head),
    // the rest, and the double nearest it.
    struct Fine {
        enum Part { ReHead, ReRest, Re, ImHead, ImRest, Im, Parts };
    };
    // How an entry's argument x and its distance from its fraction q = n/m are
    // formed (see `evaluate`): for a power of two m, q = n (1/m) is a double;
    // for a short m, n times 1/m's 26-bit head, exact, plus n times the rest;
    // for a long m, x = n/m by a division, and x - q = (x m - n)/m with x m exact.
    enum class Arithmetic { Dyadic, ShortDenominator, LongDenominator };
    struct Inputs;

private:
    // The coarse rotations of a group of blocks, made together, as rows of
    // their parts: re lo, re, im lo, im.
    static constexpr std::size_t coarse_group = 8;
    static constexpr std::size_t rotation_parts = 4;

    double coarse_numerator(std::size_t block) const;

    FractionSequence fractions_;
    std::size_t block_ = 0;
    std::size_t blocks_total_ = 0;
    std::size_t blocks_ = 0;  // blocks done
    bool usable_ = false;     // the fractions fit the double arithmetic used here
    Arithmetic arithmetic_ = Arithmetic::Dyadic;
    double first_coarse_[rotation_parts][coarse_group];  // the first group's
    double coarse_[rotation_parts][coarse_group];        // a later group's
    Denominator denominator_{};
    double inverse_head_ = 0, inverse_rest_ = 0;  // 1/denominator, its head of 26 bits and the rest
    // The fine rotations e^(i pi step*l/denominator), l < B.
    double fine_[Fine::Parts][longest_block];
};

extern template void Rotations::next<float, Function::SinCos>(std::size_t, bool, Block<float>&);
extern template void Rotations::next<float, Function::Cos>(std::size_t, bool, Block<float>&);
extern template void Rotations::next<float, Function::TanCos>(std::size_t, bool, Block<float>&);
extern template void Rotations::next<double, Function::SinCos>(std::size_t, bool, Block<double>&);
extern template void Rotations::next<double, Function::Cos>(std::size_t, bool, Block<double>&);
extern template void Rotations::next<double, Function::TanCos>(std::size_t, bool, Block<double>&);

// Below this many entries the calls cost less than the rotations a table
// starts from, some 1500 instructions (then about 25 an entry): a float call
// takes about 85, a double one 300 (Callgrind: 64 float entries 4960 against
// 5440 by calls, 8 double ones 2000 against 2380).
template <class T>
inline constexpr std::size_t direct_below = std::is_same_v<T, float> ? 64 : 8;

template <class T, Function F, class Argument, class Exact, class Store>
void fill(std::size_t count, FractionSequence fractions, Argument& argument, Exact exact, Store& store) {
    if (count == 0) return;
    constexpr bool nearest = std::is_same_v<Argument, Nearest>;
    if (count < direct_below<T>) {
        for (std::size_t j = 0; j < count; ++j) {
            if constexpr (nearest) {
                // j step + offset exactly (j step alone without an offset, so that a zero keeps its sign).
                double numerator = static_cast<double>(fractions.step) * static_cast<double>(j);
                if (fractions.offset != 0) numerator += static_cast<double>(fractions.offset);
                store(j, exact(static_cast<T>(numerator / static_cast<double>(fractions.denominator))));
            } else {
                store(j, exact(static_cast<T>(argument(j))));
            }
        }
        return;
    }
    Rotations rotations(fractions, count);
    Block<T> block;
    static_assert(Block<T>::capacity % Rotations::longest_block == 0);
    for (std::size_t start = 0; start < count; start += Block<T>::capacity) {
        const std::size_t length = std::min(Block<T>::capacity, count - start);
        if constexpr (!nearest) {
            for (std::size_t l = 0; l < length; ++l)
                block.arguments[l] = static_cast<double>(static_cast<T>(argument(start + l)));
        }
        rotations.next<T, F>(length, nearest, block);
        const auto value = [&](std::size_t l) {
            if constexpr (F == Function::SinCos) {
                return SinCos<T>{block.first[l], block.second[l]};
            } else if constexpr (F == Function::Cos) {
                return block.first[l];
            } else {
                return TanCos<T>{block.first[l], block.second[l]};
            }
        };
        if (block.all_decided) {
            // Almost every batch: a loop of a fixed count without a branch,
            // which the compiler runs in vectors for the usual stores, the
            // widest the processor has (the copying took as long as the
            // values' arithmetic). The stores write the caller's table, never
            // the block. `value` and `start` go in as copies: shared with
            // the copy by reference, they would live in memory through the
            // loop below too.
            fft::run_copy(fft::wide_copy_enabled(), [&store, value, start](auto) {
#pragma GCC ivdep
                for (std::size_t l = 0; l < Block<T>::capacity; ++l) store(start + l, value(l));
            });
            continue;
        }
        for (std::size_t l = 0; l < length; ++l) {
            if (block.decided[l] != 0) {
                store(start + l, value(l));
            } else {
                store(start + l, exact(static_cast<T>(block.arguments[l])));
            }
        }
    }
}

}  // namespace trig_table_detail

template <class T, class Argument, class Store>
void sincospi_table(std::size_t count, FractionSequence fractions, Argument&& argument, Store&& store) {
    trig_table_detail::fill<T, trig_table_detail::Function::SinCos>(
        count, fractions, argument, [](T x) { return sincospi(x); }, store);
}
template <class T, class Store>
void sincospi_table(std::size_t count, FractionSequence fractions, Store&& store) {
    sincospi_table<T>(count, fractions, trig_table_detail::Nearest{}, store);
}

template <class T, class Argument, class Store>
void cospi_table(std::size_t count, FractionSequence fractions, Argument&& argument, Store&& store) {
    trig_table_detail::fill<T, trig_table_detail::Function::Cos>(
        count, fractions, argument, [](T x) { return cospi(x); }, store);
}

template <class T, class Argument, class Store>
void tanpi_cospi_table(std::size_t count, FractionSequence fractions, Argument&& argument, Store&& store) {
    trig_table_detail::fill<T, trig_table_detail::Function::TanCos>(
        count, fractions, argument, [](T x) { return TanCos<T>{tanpi(x), cospi(x)}; }, store);
}
template <class T, class Store>
void tanpi_cospi_table(std::size_t count, FractionSequence fractions, Store&& store) {
    tanpi_cospi_table<T>(count, fractions, trig_table_detail::Nearest{}, store);
}

}  // namespace velta
