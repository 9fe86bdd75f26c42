// The members of Dct4OddRadix, included only by the source file of each
// radix, so that the unrolled step is compiled once per radix and precision.
#pragma once

#include <cstdint>
#include <utility>

#include "assert_equal.hpp"
#include "lanes.hpp"
#include "trig_table.hpp"
#include "type4/odd_radix.hpp"
#include "type4/odd_radix_step.hpp"
#include "unroll.hpp"
#include "util.hpp"

namespace velta {

// The constructor's assertion text of each radix.
constexpr const char* dct4_odd_radix_assertion(std::size_t p) {
    // Any radix not listed here gets the generic equality text.
    switch (p) {
        case 3: return "DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV";
        case 5: return "DCT-IV Mixed-Radix-5 length DCTs must be one fifth of DCT-IV";
        case 7: return "DCT-IV Mixed-Radix-7 length DCTs must be one seventh of DCT-IV";
        case 11: return "DCT-IV Mixed-Radix-11 length DCTs must be one eleventh of DCT-IV";
        case 17: return "DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV";
        default: return "assertion `left == right` failed";
    }
}

template <class T, std::size_t P>
Result<ExecutorHandle<T>> Dct4OddRadix<T, P>::create(std::size_t n, ExecutorHandle<T> inner) {
    // The inner DCT-IV must have length N/P, which is the row count M used for the table and for
    // every pass.
    assert_equal(inner->length(), n / P, dct4_odd_radix_assertion(P));
    const std::size_t rows = n / P;
    const std::size_t inner_scratch = inner->scratch_length();
    // The scratch holds the folded sub-blocks u, which are P blocks of M samples and so N in all,
    // followed by the inner scratch. An empty result from checked_add means the sum overflowed the
    // size type.
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    // The table holds h rows of M cosines and h rows of M sines, so 2hM entries. For example, P =
    // 5 and N = 20 give h = 2, M = 4 and 16 entries. The error reports hM, the count of (cos, sin)
    // pairs.
    auto rotations = try_allocate_table<T>(2 * h * rows);
    if (!rotations) return fail(DctError::out_of_memory(h * rows));
    fill_rotations(*rotations, n);
    return make_executor<Dct4OddRadix>(std::move(*rotations), std::move(inner), n, *scratch_length);
}

// Each pair from sincospi at ((i + 1/2) (h-t)) / N, formed in the sample type.
template <class T, std::size_t P>
void Dct4OddRadix<T, P>::fill_rotations(std::span<T> table, std::size_t n) {
    // Pair t fills block 2tM: its M cosines first, then its M sines at 2tM + M. The combine lambda
    // below reads that same layout.
    const std::size_t rows = n / P;
    const T length = static_cast<T>(n);
    for (std::size_t t = 0; t < h; ++t) {
        const T multiplier = static_cast<T>(h - t);
        T* cosines = table.data() + 2 * t * rows;
        T* sines = cosines + rows;
        // The fractions (2i+1)(h-t) / (2N).
        const auto step = static_cast<std::int64_t>(h - t);
        // The fraction is given exactly as (step i + offset) / denominator = (2i+1)(h-t) / (2N).
        // For example, P = 3, N = 6 and t = 0 give 1/12 and 3/12. The first lambda forms the same
        // value in T.
        sincospi_table<T>(
            rows, {.step = 2 * step, .offset = step, .denominator = 2 * static_cast<std::uint64_t>(n)},
            [&](std::size_t i) { return ((static_cast<T>(i) + T(0.5)) * multiplier) / length; },
            [&](std::size_t i, SinCos<T> sc) {
                cosines[i] = sc.cos;
                sines[i] = sc.sin;
            });
    }
}

template <class T, std::size_t P>
template <class Access>
void Dct4OddRadix<T, P>::fold(const T* x, T* u) const {
    // The fold is the shared one from odd_radix_step.hpp, over rows_ rows.
    dct4_odd_radix::fold<T, P, Access>(x, u, rows_);
}

template <class T, std::size_t P>
template <class Access>
void Dct4OddRadix<T, P>::combine(const T* u, T* y) const {
    const std::size_t m = rows_;
    const T* table = rotations_.data();
    // For pair t and rows i .. i+Width-1, the lambda loads Width consecutive cosines from row 2t
    // of the table and Width sines from row 2t+1. This matches the layout written by
    // fill_rotations.
    dct4_odd_radix::combine_all_rows<T, P, Access>(
        u, y, m, [table, m]<std::size_t Width>(std::size_t t, std::size_t i) __attribute__((always_inline)) {
            using Pack = lanes::Pack<T, Width>;
            return std::pair{Pack::load(table + 2 * t * m + i), Pack::load(table + (2 * t + 1) * m + i)};
        });
}

}  // namespace velta
