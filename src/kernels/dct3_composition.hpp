// The prime-factor composition of two DCT-III networks of co-prime lengths
// N1 (the rows) and N2 (the columns), N = N1 N2, with no twiddle factor:
//  1. N2 rows of N1 values: row 0 is x[N2 j]; row r >= 1 starts with x[N1 r]
//     doubled, and entry j >= 1 is x[a] + x[b] (b < N) or x[a] - x[2N - b]
//     (b > N), with a = |N2 j - N1 r| and b = N2 j + N1 r;
//  2. the N1-point network on every row;
//  3. the columns (row 0's entry doubled, then the other rows' entries), and
//     the N2-point network on every column;
//  4. X[k] = column f(k, N1), entry f(k, N2), with f(k, M) = k mod 2M folded
//     into [0, M): t below M as it is, else 2M - 1 - t.
// The doublings make up for the networks halving their first input. It rests
// on 2 cos u cos v = cos(u - v) + cos(u + v). With N1 = 2 it is the scheme of
// the kernels of twice an odd length: an input butterfly, two runs of the
// odd network, and a fixed placement.
#pragma once

#include <array>
#include <cstddef>
#include <numeric>
#include <utility>

#include "executor.hpp"
#include "kernels/type3_form.hpp"

namespace velta {

template <std::size_t N>
struct Dct3Network;

namespace dct3_composition {

// Entry of a row: one input, an input doubled, or the sum or difference of two.
struct InputEntry {
    enum class Op { Single, Doubled, Sum, Difference } op;
    std::size_t a;
    std::size_t b;
};

// Step 1's map, row by row: entry j of row r at r N1 + j.
template <std::size_t N1, std::size_t N2>
constexpr std::array<InputEntry, N1 * N2> input_map() {
    constexpr std::size_t n = N1 * N2;
    std::array<InputEntry, n> map{};
    for (std::size_t r = 0; r < N2; ++r) {
        for (std::size_t j = 0; j < N1; ++j) {
            InputEntry& entry = map[r * N1 + j];
            if (r == 0) {
                entry = {InputEntry::Op::Single, N2 * j, 0};
            } else if (j == 0) {
                entry = {InputEntry::Op::Doubled, N1 * r, 0};
            } else {
                const std::size_t low = N2 * j, high = N1 * r;
                const std::size_t a = low > high ? low - high : high - low;
                const std::size_t b = low + high;
                entry = b < n ? InputEntry{InputEntry::Op::Sum, a, b}
                              : InputEntry{InputEntry::Op::Difference, a, 2 * n - b};
            }
        }
    }
    return map;
}

constexpr std::size_t fold(std::size_t k, std::size_t m) {
    const std::size_t t = k % (2 * m);
    return t < m ? t : 2 * m - 1 - t;
}

// Step 4's map: output k is entry output_map[k] of the columns, column c at c N2.
template <std::size_t N1, std::size_t N2>
constexpr std::array<std::size_t, N1 * N2> output_map() {
    std::array<std::size_t, N1 * N2> map{};
    for (std::size_t k = 0; k < N1 * N2; ++k) map[k] = fold(k, N1) * N2 + fold(k, N2);
    return map;
}

template <std::size_t N, TransformType Kind, InputEntry E, class V>
[[gnu::always_inline]] inline V input_value(const V* in) {
    auto x = [in](std::size_t i) { return type3::read<Kind, N>(in, i); };
    if constexpr (E.op == InputEntry::Op::Single) {
        return x(E.a);
    } else if constexpr (E.op == InputEntry::Op::Doubled) {
        return x(E.a) + x(E.a);
    } else if constexpr (E.op == InputEntry::Op::Sum) {
        return x(E.a) + x(E.b);
    } else {
        return x(E.a) - x(E.b);
    }
}

}  // namespace dct3_composition

// The composed network; its table is the row network's and the column
// network's tables one after the other, in the order RowTableFirst says.
template <std::size_t N1, std::size_t N2, bool RowTableFirst>
struct Dct3Composition {
    static_assert(std::gcd(N1, N2) == 1);
    using Row = Dct3Network<N1>;
    using Column = Dct3Network<N2>;
    static constexpr std::size_t length = N1 * N2;
    static constexpr std::size_t table_size = Row::table_size + Column::table_size;
    static constexpr std::size_t row_table = RowTableFirst ? 0 : Column::table_size;
    static constexpr std::size_t column_table = RowTableFirst ? Row::table_size : 0;
    static constexpr auto rows_of_inputs = dct3_composition::input_map<N1, N2>();
    static constexpr auto outputs_of_columns = dct3_composition::output_map<N1, N2>();

    template <class T>
    static void fill(T* table) {
        Row::fill(table + row_table);
        Column::fill(table + column_table);
    }

    template <class T, TransformType Kind = TransformType::Dct3, class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* table) {
        constexpr std::size_t n = length;
        V rows[n];
        V columns[n];
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((rows[I] = dct3_composition::input_value<n, Kind, rows_of_inputs[I]>(in)), ...);
        }(std::make_index_sequence<n>{});
        [&]<std::size_t... R>(std::index_sequence<R...>) {
            (Row::template run<T>(rows + R * N1, rows + R * N1, table + row_table), ...);
        }(std::make_index_sequence<N2>{});
        [&]<std::size_t... C>(std::index_sequence<C...>) {
            ((columns[C * N2] = rows[C] + rows[C]), ...);
        }(std::make_index_sequence<N1>{});
        // Entry r of column c, r >= 1, from entry c of row r.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((columns[(I % N1) * N2 + 1 + I / N1] = rows[N1 + I]), ...);
        }(std::make_index_sequence<n - N1>{});
        [&]<std::size_t... C>(std::index_sequence<C...>) {
            (Column::template run<T>(columns + C * N2, columns + C * N2, table + column_table), ...);
        }(std::make_index_sequence<N1>{});
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            (type3::write<Kind, K % 2 == 1>(out, K, columns[outputs_of_columns[K]]), ...);
        }(std::make_index_sequence<n>{});
    }
};

}  // namespace velta
