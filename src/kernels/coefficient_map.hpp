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
//
// A map may also put inputs into share classes. The part of an output that
// comes from one class, when it holds a product, is a partial sum (laid out
// like an output over the class's inputs, its first term positive) formed
// once per block and reused by every output it occurs in, with either sign;
// those outputs add it after their own terms, in the order of the classes'
// first inputs. (A class's part made of unit weights alone stays among the
// output's own terms.)
//
// The evaluation is unrolled completely: no loops, no branches, no index
// arithmetic at run time.
//
// A map is a type with
//     static constexpr std::size_t size;                    // inputs = outputs
//     static constexpr Coefficient coefficient(std::size_t k, std::size_t i);
// and optionally
//     static constexpr std::size_t share_class(std::size_t i);  // 0: none
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// A partial sum an output adds after its own terms.
struct SharedUse {
    std::size_t index = 0;
    bool negative = false;
};

template <std::size_t Size>
struct Output {
    std::size_t count = 0;
    std::array<Term<Size>, Size> terms{};
    std::size_t shared_count = 0;
    std::array<SharedUse, Size> shared{};

    // Input i with coefficient c joins the term of its magnitude, or starts one.
    constexpr void add(std::size_t i, Coefficient c) {
        if (c.magnitude == kZero) return;
        std::size_t t = 0;
        while (t < count && (c.magnitude == kOne || terms[t].magnitude != c.magnitude)) ++t;
        Term<Size>& term = terms[t];
        if (t == count) {
            ++count;
            term.magnitude = c.magnitude;
            term.negative = c.negative;
        }
        term.input[term.count] = static_cast<std::uint8_t>(i);
        term.flipped[term.count] = c.negative != term.negative;
        ++term.count;
    }
};

// Room for as many partial sums as outputs; a map that needs more fails to compile.
template <std::size_t Size>
struct Layout {
    std::array<Output<Size>, Size> outputs{};
    std::size_t partial_count = 0;
    std::array<Output<Size>, Size> partials{};
    // The coefficients each partial sum stands for, over all inputs (zero outside its class).
    std::array<std::array<Coefficient, Size>, Size> partial_weights{};
};

template <class Map>
constexpr std::size_t share_class(std::size_t i) {
    if constexpr (requires { Map::share_class(i); }) return Map::share_class(i);
    else return 0;
}

// The partial sum that stands for `part`, one output's weights on the inputs
// of a class, added to the layout where it is not there yet; none when the
// part holds no product.
template <std::size_t Size>
constexpr std::optional<SharedUse> partial_for(Layout<Size>& layout, const std::array<Coefficient, Size>& part) {
    bool product = false;
    bool negated = false;  // formed with its first term positive
    bool first = true;
    for (const Coefficient w : part) {
        if (w.magnitude == kZero) continue;
        product = product || w.magnitude != kOne;
        if (first) negated = w.negative;
        first = false;
    }
    if (!product) return std::nullopt;
    // Built anew rather than `part` taken by value and changed in place, which
    // g++ 12 evaluates wrongly at compile time.
    std::array<Coefficient, Size> weights;
    for (std::size_t i = 0; i < Size; ++i)
        weights[i] = Coefficient{part[i].magnitude, part[i].magnitude != kZero && part[i].negative != negated};
    auto same = [](Coefficient a, Coefficient b) { return a.magnitude == b.magnitude && a.negative == b.negative; };
    std::size_t p = 0;
    while (p < layout.partial_count && !std::ranges::equal(layout.partial_weights[p], weights, same)) ++p;
    if (p == layout.partial_count) {
        if (p == Size) throw "more partial sums than outputs";  // stops the compilation
        ++layout.partial_count;
        layout.partial_weights[p] = weights;
        for (std::size_t i = 0; i < Size; ++i) layout.partials[p].add(i, weights[i]);
    }
    return SharedUse{p, negated};
}

template <class Map>
constexpr Layout<Map::size> lay_out() {
    constexpr std::size_t size = Map::size;
    Layout<size> layout{};
    for (std::size_t k = 0; k < size; ++k) {
        Output<size>& output = layout.outputs[k];
        std::array<bool, size> visited{};
        std::array<bool, size> shared{};
        // The classes in the order of their first inputs.
        for (std::size_t first = 0; first < size; ++first) {
            const std::size_t share = share_class<Map>(first);
            if (share == 0 || visited[first]) continue;
            std::array<Coefficient, size> part{};
            for (std::size_t i = first; i < size; ++i) {
                if (share_class<Map>(i) != share) continue;
                visited[i] = true;
                part[i] = Map::coefficient(k, i);
            }
            const auto use = partial_for(layout, part);
            if (!use) continue;
            output.shared[output.shared_count++] = *use;
            for (std::size_t i = first; i < size; ++i) shared[i] = shared[i] || share_class<Map>(i) == share;
        }
        for (std::size_t i = 0; i < size; ++i)
            if (!shared[i]) output.add(i, Map::coefficient(k, i));
    }
    return layout;
}

template <class Map, class T>
class Evaluation {
    static constexpr auto layout = lay_out<Map>();
    static constexpr std::size_t size = Map::size;
    static_assert([] {
        for (const auto& output : layout.outputs)
            if (output.count == 0) return false;
        return true;
    }(), "every output has a term of its own");

public:
    // out may equal v: every output is formed before the first is stored.
    // The samples V are T, or several blocks side by side in lanes.
    template <class V>
    static void run(const V* v, V* out, const T* table) {
        [&]<std::size_t... P>(std::index_sequence<P...>) {
            // Each partial sum once per block.
            const std::array<V, sizeof...(P)> partials{
                sum_of_terms<true, P>(v, table, std::make_index_sequence<layout.partials[P].count - 1>{})...};
            [&]<std::size_t... K>(std::index_sequence<K...>) {
                const std::array<V, size> x{output<K>(v, partials.data(), table)...};
                ((out[K] = x[K]), ...);
            }(std::make_index_sequence<size>{});
        }(std::make_index_sequence<layout.partial_count>{});
    }

private:
    static constexpr const Output<size>& entry(bool partial, std::size_t k) {
        return partial ? layout.partials[k] : layout.outputs[k];
    }

    template <std::size_t K, class V>
    static V output(const V* v, const V* partials, const T* table) {
        constexpr const auto& o = layout.outputs[K];
        V value = sum_of_terms<false, K>(v, table, std::make_index_sequence<o.count - 1>{});
        [&]<std::size_t... S>(std::index_sequence<S...>) {
            ((value = add<o.shared[S].negative>(value, partials[o.shared[S].index])), ...);
        }(std::make_index_sequence<o.shared_count>{});
        return value;
    }

    // The terms of an output (or of a partial sum) from left to right.
    template <bool Partial, std::size_t K, class V, std::size_t... J>
    static V sum_of_terms(const V* v, const T* table, std::index_sequence<J...>) {
        constexpr const auto& first = entry(Partial, K).terms[0];
        V sum = term<Partial, K, 0>(v, table, std::make_index_sequence<first.count - 1>{});
        if constexpr (first.negative) sum = -sum;
        ((sum = add<entry(Partial, K).terms[J + 1].negative>(
              sum, term<Partial, K, J + 1>(v, table,
                                           std::make_index_sequence<entry(Partial, K).terms[J + 1].count - 1>{}))),
         ...);
        return sum;
    }

    template <bool Partial, std::size_t K, std::size_t J, class V, std::size_t... I>
    static V term(const V* v, const T* table, std::index_sequence<I...>) {
        constexpr const auto& t = entry(Partial, K).terms[J];
        V sum = v[t.input[0]];
        ((sum = add<t.flipped[I + 1]>(sum, v[t.input[I + 1]])), ...);
        return times<t.magnitude>(sum, table);
    }

    template <bool Subtract, class V>
    static V add(V a, V b) {
        if constexpr (Subtract) return a - b;
        else return a + b;
    }

    template <std::uint8_t Magnitude, class V>
    static V times(V value, const T* table) {
        if constexpr (Magnitude == kOne) return value;
        else if constexpr (Magnitude == kTwo) return T(2) * value;
        else if constexpr (Magnitude == kHalf) return value * T(0.5);
        else if constexpr (Magnitude == kSqrt2) return sqrt2<T>() * value;
        else if constexpr (Magnitude == kSqrt3) return sqrt3<T>() * value;
        else return table[Magnitude] * value;
    }
};

}  // namespace velta::coefficients
