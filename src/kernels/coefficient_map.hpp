// Straight-line evaluation of short transforms whose every output is a sum of
// inputs times constants, from a coefficient map known at compile time.
//
// A map gives, for output k and input i, a signed magnitude: zero, one of the
// literals below, or an entry of the kernel's table. From it each output is
// laid out once, at compile time, as a sequence of terms in rising input order:
// inputs that meet the same multiplied magnitude are summed first (in rising
// order, each with its sign) and multiplied once, at the place of the first of
// them; inputs of magnitude one stand alone. The output is the sum of its
// terms from left to right:
//     X[k] = ((term_0 +- term_1) +- term_2) ...
// The evaluation is unrolled completely: no loops, no branches, no index
// arithmetic at run time.
//
// A map is a type with
//     static constexpr std::size_t size;                    // inputs = outputs
//     static constexpr Coefficient coefficient(std::size_t k, std::size_t i);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "kernels/constants.hpp"

namespace velta::coefficients {

// Magnitudes below kFirstLiteral are table entries.
enum Magnitude : std::uint8_t {
    kFirstLiteral = 250,
    kZero = kFirstLiteral,
    kOne,
    kTwo,
    kHalf,
    kSqrt2,  // 2 cos(pi/4)
    kSqrt3,  // 2 cos(pi/6)
};

struct Coefficient {
    std::uint8_t magnitude = kZero;
    bool negative = false;
};

constexpr Coefficient table_entry(std::size_t index, bool negative = false) {
    return {static_cast<std::uint8_t>(index), negative};
}

constexpr Coefficient literal(Magnitude magnitude, bool negative = false) { return {magnitude, negative}; }

template <std::size_t Size>
struct Term {
    std::uint8_t magnitude = kZero;
    bool negative = false;  // the term is subtracted
    std::size_t count = 0;  // inputs summed before the product
    std::array<std::uint8_t, Size> input{};
    std::array<bool, Size> flipped{};  // subtracted within the sum (sign relative to the term's)
};

template <std::size_t Size>
struct Output {
    std::size_t count = 0;
    std::array<Term<Size>, Size> terms{};
};

template <class Map>
constexpr std::array<Output<Map::size>, Map::size> lay_out() {
    std::array<Output<Map::size>, Map::size> outputs{};
    for (std::size_t k = 0; k < Map::size; ++k) {
        Output<Map::size>& output = outputs[k];
        for (std::size_t i = 0; i < Map::size; ++i) {
            const Coefficient c = Map::coefficient(k, i);
            if (c.magnitude == kZero) continue;
            std::size_t t = 0;
            while (t < output.count && (c.magnitude == kOne || output.terms[t].magnitude != c.magnitude)) ++t;
            Term<Map::size>& term = output.terms[t];
            if (t == output.count) {
                ++output.count;
                term.magnitude = c.magnitude;
                term.negative = c.negative;
            }
            term.input[term.count] = static_cast<std::uint8_t>(i);
            term.flipped[term.count] = c.negative != term.negative;
            ++term.count;
        }
    }
    return outputs;
}

template <class Map, class T>
class Evaluation {
    static constexpr auto outputs = lay_out<Map>();
    static constexpr std::size_t size = Map::size;
    static_assert([] {
        for (const auto& output : outputs)
            if (output.count == 0) return false;
        return true;
    }(), "every output has a term");

public:
    // out may equal v: every output is formed before the first is stored.
    static void run(const T* v, T* out, const T* table) {
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            const std::array<T, size> x{output<K>(v, table, std::make_index_sequence<outputs[K].count - 1>{})...};
            ((out[K] = x[K]), ...);
        }(std::make_index_sequence<size>{});
    }

private:
    template <std::size_t K, std::size_t... J>
    static T output(const T* v, const T* table, std::index_sequence<J...>) {
        constexpr const auto& first = outputs[K].terms[0];
        T sum = term<K, 0>(v, table, std::make_index_sequence<first.count - 1>{});
        if constexpr (first.negative) sum = -sum;
        ((sum = add<outputs[K].terms[J + 1].negative>(
              sum, term<K, J + 1>(v, table, std::make_index_sequence<outputs[K].terms[J + 1].count - 1>{}))),
         ...);
        return sum;
    }

    template <std::size_t K, std::size_t J, std::size_t... I>
    static T term(const T* v, const T* table, std::index_sequence<I...>) {
        constexpr const auto& t = outputs[K].terms[J];
        T sum = v[t.input[0]];
        ((sum = add<t.flipped[I + 1]>(sum, v[t.input[I + 1]])), ...);
        return times<t.magnitude>(sum, table);
    }

    template <bool Subtract>
    static T add(T a, T b) {
        if constexpr (Subtract) return a - b;
        else return a + b;
    }

    template <std::uint8_t Magnitude>
    static T times(T value, const T* table) {
        if constexpr (Magnitude == kOne) return value;
        else if constexpr (Magnitude == kTwo) return T(2) * value;
        else if constexpr (Magnitude == kHalf) return value * T(0.5);
        else if constexpr (Magnitude == kSqrt2) return sqrt2<T>() * value;
        else if constexpr (Magnitude == kSqrt3) return sqrt3<T>() * value;
        else return table[Magnitude] * value;
    }
};

}  // namespace velta::coefficients
