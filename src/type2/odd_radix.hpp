// The odd-radix DCT-II scheme, written once for every odd radix p: fold the
// block into the middle residue, the sums and the alternating differences of
// the residue pairs (p blocks of n = N/p), run one inner DCT-II over all p
// blocks, then combine the p results row by row with tangent and cosine tables
// and the radix's constants cos(2 pi k / p) and sin(2 pi k / p).
//
// A radix is described by a constants struct:
//   p                       the radix;
//   a[k-1] = |cos(2 pi k / p)|, b[k-1] = sin(2 pi k / p), k = 1..c, c = (p-1)/2;
//   cosine[m-1][q-1]        the factor of pair q in cosine combination m,
//   sine[m-1][q-1]          the factor of pair q in sine combination m,
// where a factor +k / -k stands for +a_k / -a_k (+b_k / -b_k in the sine
// tables), odd_radix_unit for the term itself and 0 for no term.
// Pair q holds residues q-1 and p-q, at distance d_q = c+1-q from the middle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "complex.hpp"
#include "composite_batch.hpp"
#include "executor.hpp"
#include "lanes.hpp"
#include "trig_table.hpp"
#include "unroll.hpp"
#include "util.hpp"

namespace velta {

// The factor +1: the term itself, with no multiplication. Any value above the
// largest constant index c = 6 serves.
inline constexpr int odd_radix_unit = 1000;

namespace odd_radix_detail {

// The literal constant a factor names, with its sign, in the sample type.
template <class T, class Radix, bool Sine, int Factor>
constexpr T constant() {
    constexpr int k = Factor < 0 ? -Factor : Factor;
    constexpr double magnitude = Sine ? Radix::b[k - 1] : Radix::a[k - 1];
    return Factor < 0 ? -static_cast<T>(magnitude) : static_cast<T>(magnitude);
}

// Sum over the pairs, in pair order, of factor(m, q) * terms[q]; the terms with
// factor 0 are left out.
template <class T, class Radix, bool Sine, std::size_t M, class Value, std::size_t C>
[[gnu::always_inline]] inline Value combination(const std::array<Value, C>& terms) {
    Value sum{};
    bool started = false;
    for_each_index<C>([&](auto q) __attribute__((always_inline)) {
        constexpr std::size_t index = decltype(q)::value;
        constexpr int factor = Sine ? Radix::sine[M][index] : Radix::cosine[M][index];
        if constexpr (factor != 0) {
            Value term;
            if constexpr (factor == odd_radix_unit) {
                term = terms[index];
            } else {
                term = constant<T, Radix, Sine, factor>() * terms[index];
            }
            sum = started ? sum + term : term;
            started = true;
        }
    });
    return sum;
}

}  // namespace odd_radix_detail

template <class T, class Radix>
class OddRadixDct2 final : public CompositeExecutor<OddRadixDct2<T, Radix>, T> {
    static constexpr std::size_t p = Radix::p;
    static constexpr std::size_t c = (p - 1) / 2;

public:
    // Takes over the inner handle (a DCT-II of length N/p); OutOfMemory with
    // one table's entry count when a table cannot be had.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner) {
        if (n % p != 0)
            assertion_failed("Mixed radix " + std::to_string(p) + " should not be called on sizes no divisible by " +
                             std::to_string(p));
        const std::size_t rows = n / p;
        const std::size_t entries = c * (rows - 1);
        auto tangents = try_allocate_table<T>(2 * entries);
        if (!tangents) return fail(DctError::out_of_memory(entries));
        auto cosines = try_allocate_table<T>(2 * entries);
        if (!cosines) return fail(DctError::out_of_memory(entries));
        fill_tables(*tangents, *cosines, n);
        return make_executor<OddRadixDct2>(std::move(*tangents), std::move(*cosines), std::move(inner), n);
    }

    OddRadixDct2(Table<T> tangents, Table<T> cosines, ExecutorHandle<T> inner, std::size_t n)
        : tangents_(std::move(tangents)),
          cosines_(std::move(cosines)),
          inner_(std::move(inner)),
          inner_strided_(strided_blocks(*inner_)),
          n_(n),
          rows_(n / p),
          inner_scratch_(inner_->scratch_length()) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }

    Status run_inners(T* w, T* scratch) const { return inner_->execute_with_scratch({w, n_}, {scratch, inner_scratch_}); }
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_parts_strided(*inner_strided_, w, p, rows_, count, stride, scratch);
    }
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

private:
    // For pair q and row t (1..n-1) the values f(d_q t / N) (the first
    // component) and f(d_q (n-t) / N) (the second), f = tan and cos, each
    // argument (2 d t) / (2N) with numerator and denominator in the sample
    // type. Stored by pair, then component, then row, so consecutive rows are
    // side by side. An argument depends on the product u = d t alone, so one
    // pass over u = 1 ... c(n-1) gives every entry.
    static void fill_tables(std::span<T> tangents, std::span<T> cosines, std::size_t n) {
        const std::size_t rows = n / p;
        // 2N in double first: it cannot wrap where the size type is 32 bits.
        const T denominator = static_cast<T>(2.0 * static_cast<double>(n));
        auto store = [&](std::size_t j, TanCos<T> value) {
            const std::size_t u = j + 1;
            for_each_index<c>([&](auto q0) __attribute__((always_inline)) {
                constexpr std::size_t d = c - decltype(q0)::value;  // pair q = q0 + 1
                const std::size_t t = u / d;
                if (t * d != u || t >= rows) return;
                const std::size_t first = 2 * decltype(q0)::value * (rows - 1) + (t - 1);
                const std::size_t second = 2 * decltype(q0)::value * (rows - 1) + (rows - 1) + (rows - t - 1);
                tangents[first] = value.tan;
                tangents[second] = value.tan;
                cosines[first] = value.cos;
                cosines[second] = value.cos;
            });
        };
        const FractionSequence fractions{.step = 2, .offset = 2, .denominator = 2 * static_cast<std::uint64_t>(n)};
        if constexpr (std::is_same_v<T, double>) {
            // The quotient of exact doubles is the double nearest the fraction.
            tanpi_cospi_table<T>(c * (rows - 1), fractions, store);
        } else {
            tanpi_cospi_table<T>(
                c * (rows - 1), fractions, [&](std::size_t j) { return static_cast<T>(2 * (j + 1)) / denominator; },
                store);
        }
    }

    using Blocks = std::array<const T*, c>;

    // Rows t ... t+Width-1 of the combination, each lane one row.
    template <std::size_t Width>
    [[gnu::always_inline]] void combine_rows(std::size_t t, const T* u, const Blocks& sums, const Blocks& differences,
                                             T* y) const {
        using namespace odd_radix_detail;
        using Pack = lanes::Pack<T, Width>;
        using Value = typename Pack::Value;
        const std::size_t n = rows_;
        std::array<Value, c> a;
        std::array<Value, c> b;
        Value total{};
        for_each_index<c>([&](auto q) __attribute__((always_inline)) {
            const Value s = Pack::load(sums[q] + t);
            // Lane j reads D_q[n - t - j].
            const Value d = Pack::reverse(Pack::load(differences[q] + n - t - (Width - 1)));
            const T* tangent = tangents_.data() + 2 * q * (n - 1) + (t - 1);
            const T* cosine = cosines_.data() + 2 * q * (n - 1) + (t - 1);
            a[q] = Pack::load(cosine) * (s + Pack::load(tangent) * d);
            b[q] = Pack::load(cosine + (n - 1)) * (d + Pack::load(tangent + (n - 1)) * s);
            total = q == 0 ? a[0] : total + a[q];
        });
        const Value ut = Pack::load(u + t);
        Value previous = total + ut;
        Pack::store(y + t, previous);
        for_each_index<c>([&](auto m0) __attribute__((always_inline)) {
            constexpr std::size_t m = decltype(m0)::value + 1;
            constexpr T sine_scale = (m % 2 == 1) ? T(2) : T(-2);
            constexpr T cosine_scale = (m % 2 == 0) ? T(2) : T(-2);
            previous = sine_scale * combination<T, Radix, true, m - 1>(b) - previous;
            // Lane j is output 2mn - t - j.
            Pack::store(y + 2 * m * n - t - (Width - 1), Pack::reverse(previous));
            previous = cosine_scale * (ut + combination<T, Radix, false, m - 1>(a)) - previous;
            Pack::store(y + 2 * m * n + t, previous);
        });
    }

public:
    // The middle residues, the pair sums and the alternating pair differences of the block, p rows of n.
    void fold(const T* x, T* w) const {
        const std::size_t n = rows_;

        for (std::size_t j = 0; j < n; ++j) {
            const T* residues = x + p * j;
            w[j] = residues[c];
            const bool odd = j & 1;
            for_each_index<c>([&](auto q0) __attribute__((always_inline)) {
                constexpr std::size_t q = decltype(q0)::value + 1;
                const T low = residues[q - 1];
                const T high = residues[p - q];
                w[q * n + j] = low + high;
                const T difference = low - high;
                w[(c + q) * n + j] = odd ? -difference : difference;
            });
        }
    }

    // The outputs from the transformed rows.
    void combine(const T* w, T* y) const {
        using namespace odd_radix_detail;
        const std::size_t n = rows_;
        // U, the DCT-II of the middle residue; S_q and D_q, those of the pair sums and differences.
        const T* u = w;
        std::array<const T*, c> sums;
        std::array<const T*, c> differences;
        for (std::size_t q = 0; q < c; ++q) {
            sums[q] = w + (q + 1) * n;
            differences[q] = w + (c + q + 1) * n;
        }

        // Row 0: the outputs at the multiples of n.
        {
            std::array<T, c> s;
            std::array<T, c> d;
            T total = 0;
            for_each_index<c>([&](auto q) __attribute__((always_inline)) {
                s[q] = sums[q][0];
                d[q] = differences[q][0];
                total = q == 0 ? s[0] : total + s[q];
            });
            y[0] = total + u[0];
            for_each_index<c>([&](auto m0) __attribute__((always_inline)) {
                constexpr std::size_t m = decltype(m0)::value + 1;
                const T sine = combination<T, Radix, true, m - 1>(d);
                y[(2 * m - 1) * n] = (m % 2 == 1) ? sine : -sine;
                const T cosine = u[0] + combination<T, Radix, false, m - 1>(s);
                y[2 * m * n] = (m % 2 == 0) ? cosine : -cosine;
            });
        }

        // Rows 1 ... n-1, several side by side, then the rest one by one.
        constexpr std::size_t width = lanes::count<T>;
        std::size_t t = 1;
        for (; t + width <= n; t += width) combine_rows<width>(t, u, sums, differences, y);
        for (; t < n; ++t) combine_rows<1>(t, u, sums, differences, y);
    }

private:
    Table<T> tangents_;  // tan of pi d_q t / N and of pi d_q (n-t) / N, see fill_table
    Table<T> cosines_;   // the cosines of the same arguments
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t rows_;
    // Fixed for the inner executor's life, so read once.
    std::size_t inner_scratch_;
};

}  // namespace velta
