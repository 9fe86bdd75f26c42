// The members of Dct4OddRadix, included only by the source file of each
// radix, so that the unrolled step is compiled once per radix and precision.
#pragma once

#include <array>

#include "trigonometry.hpp"
#include "assert_equal.hpp"
#include "lanes.hpp"
#include "type4/odd_radix.hpp"
#include "type4/odd_radix_step.hpp"
#include "unroll.hpp"
#include "util.hpp"

namespace velta {

// The constructor's assertion text of each radix.
constexpr const char* dct4_odd_radix_assertion(std::size_t p) {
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
    assert_equal(inner->length(), n / P, dct4_odd_radix_assertion(P));
    const std::size_t rows = n / P;
    const std::size_t inner_scratch = inner->scratch_length();
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    auto rotations = try_allocate<T>(2 * h * rows);
    if (!rotations) return fail(DctError::out_of_memory(h * rows));
    fill_rotations(*rotations, n);
    return make_executor<Dct4OddRadix>(std::move(*rotations), std::move(inner), n, *scratch_length);
}

// Each pair from sincospi at ((i + 1/2) (h-t)) / N, formed in the sample type.
template <class T, std::size_t P>
void Dct4OddRadix<T, P>::fill_rotations(std::span<T> table, std::size_t n) {
    const std::size_t rows = n / P;
    const T length = static_cast<T>(n);
    for (std::size_t t = 0; t < h; ++t) {
        const T multiplier = static_cast<T>(h - t);
        T* cosines = table.data() + 2 * t * rows;
        T* sines = cosines + rows;
        for (std::size_t i = 0; i < rows; ++i) {
            const SinCos<T> sc = sincospi(((static_cast<T>(i) + T(0.5)) * multiplier) / length);
            cosines[i] = sc.cos;
            sines[i] = sc.sin;
        }
    }
}

template <class T, std::size_t P>
Status Dct4OddRadix<T, P>::transform_block(std::span<const T> input, std::span<T> output,
                                           std::span<T> scratch) const {
    const std::size_t m = rows_;
    const T* x = input.data();
    T* u = scratch.data();
    for (std::size_t i = 0; i < m; ++i) {
        const T* row = x + P * i;
        u[i] = row[h];
        const bool odd = i & 1;
        for_each_index<h>([&](auto t) __attribute__((always_inline)) {
            const T low = row[t];
            const T high = row[P - 1 - t];
            u[(1 + t) * m + i] = low + high;
            const T difference = low - high;
            u[(1 + h + t) * m + i] = odd ? -difference : difference;
        });
    }
    if (auto status = inner_->execute_with_scratch({u, n_}, scratch.subspan(n_, scratch_length_ - n_)); !status)
        return status;
    constexpr std::size_t width = lanes::count<T>;
    std::size_t i = 0;
    for (; i + width <= m; i += width) combine_rows<width>(u, output.data(), i);
    for (; i < m; ++i) combine_rows<1>(u, output.data(), i);
    return {};
}

template <class T, std::size_t P>
template <std::size_t Width>
[[gnu::always_inline]] inline void Dct4OddRadix<T, P>::combine_rows(const T* u, T* y, std::size_t i) const {
    using Pack = lanes::Pack<T, Width>;
    using Value = typename Pack::Value;
    const std::size_t m = rows_;
    std::array<Value, h> sums;
    std::array<Value, h> differences;
    std::array<Value, h> cosines;
    std::array<Value, h> sines;
    for_each_index<h>([&](auto t) __attribute__((always_inline)) {
        sums[t] = Pack::load(u + (1 + t) * m + i);
        // Lane l reads row M-1-i-l of the difference sub-block.
        differences[t] = Pack::reverse(Pack::load(u + (1 + h + t) * m + m - i - Width));
        cosines[t] = Pack::load(rotations_.data() + 2 * t * m + i);
        sines[t] = Pack::load(rotations_.data() + (2 * t + 1) * m + i);
    });
    const auto row = dct4_odd_radix::combine<T, P>(Pack::load(u + i), sums, differences, cosines, sines);
    Pack::store(y + i, row.first);
    for_each_index<h>([&](auto a0) __attribute__((always_inline)) {
        constexpr std::size_t a = decltype(a0)::value + 1;
        Pack::store(y + 2 * a * m + i, row.ahead[a - 1]);
        // Lane l is output 2aM - 1 - i - l.
        Pack::store(y + 2 * a * m - i - Width, Pack::reverse(row.behind[a - 1]));
    });
}

}  // namespace velta
