/*
 * Builds the N-entry quarter-sample twiddle table, writing each entry from the cosine and sine
 * that sincospi_table hands its callback, and instantiates it for float and double.
 */
#include "twiddle.hpp"

#include "trig_table.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<Table<Complex<T>>> quarter_sample_twiddles(std::size_t n) {
    auto twiddles = try_allocate_table<Complex<T>>(n);
    // An allocation failure returns the allocator's error before any sine or cosine is evaluated.
    if (!twiddles) return fail(twiddles.error());
    // sincospi at (k (-2)) / (4N), the quotient in double precision.
    sincospi_table<T>(n, {.step = -2, .offset = 0, .denominator = 4 * static_cast<std::uint64_t>(n)},
                      [&](std::size_t k, SinCos<T> sc) { (*twiddles)[k] = {sc.cos, sc.sin}; });
    return twiddles;
}

template Result<Table<Complex<float>>> quarter_sample_twiddles<float>(std::size_t);
template Result<Table<Complex<double>>> quarter_sample_twiddles<double>(std::size_t);

}  // namespace velta
