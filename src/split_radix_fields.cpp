#include "split_radix_fields.hpp"

#include <algorithm>

#include "assert_equal.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<SplitRadixFields<T>> build_split_radix_fields(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                                                     const char* length_message) {
    assert_equal(half->length(), 2 * quarter->length(), length_message);
    SplitRadixFields<T> fields;
    auto table = try_allocate_table<Complex<T>>(n / 4);
    if (!table) return fail(table.error());
    fields.twiddles = std::move(*table);
    // sincospi at (f (-2)) / (4N), f = 2j+1, the quotient in double precision.
    sincospi_table<T>(n / 4, {.step = -4, .offset = -2, .denominator = 4 * static_cast<std::uint64_t>(n)},
                      [&](std::size_t j, SinCos<T> sc) { fields.twiddles[j] = {sc.cos, -sc.sin}; });
    fields.half_scratch = half->scratch_length();
    fields.quarter_scratch = quarter->scratch_length();
    const std::size_t inner_scratch = std::max(fields.half_scratch, fields.quarter_scratch);
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    fields.scratch_length = *scratch_length;
    fields.half = std::move(half);
    fields.quarter = std::move(quarter);
    fields.n = n;
    return fields;
}

template Result<SplitRadixFields<float>> build_split_radix_fields(std::size_t, ExecutorHandle<float>,
                                                                  ExecutorHandle<float>, const char*);
template Result<SplitRadixFields<double>> build_split_radix_fields(std::size_t, ExecutorHandle<double>,
                                                                   ExecutorHandle<double>, const char*);

}  // namespace velta
