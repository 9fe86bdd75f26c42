/*
 * Fills the twiddle table that step 1 of the odd-radix DCT-III reads, computing every angle in
 * double for both float and double.
 */
#include "type3/odd_radix.hpp"

#include <cstdint>

#include "memory.hpp"
#include "trig_table.hpp"

namespace velta {

template <class T>
Result<Table<Complex<T>>> make_dct3_mixed_radix_twiddles(std::size_t r, std::size_t n) {
    // For odd r, r/2 equals c, so there is one row per m < c, each with one entry per inner index.
    const std::size_t rows = r / 2;
    const std::size_t columns = n / r;
    auto table = try_allocate_table<Complex<T>>(rows * columns);
    if (!table) return fail(table.error());
    // sincospi in double at (r-1-2m) j / (2N), rounded to T.
    for (std::size_t m = 0; m < rows; ++m) {
        // r-1-2m is r - p, so row m holds t = pi (r - p) j / (2N); for example r = 3, N = 6 gives
        // step 2 and, at j = 1, the angle pi/6.
        const auto step = static_cast<std::int64_t>(r - 1 - 2 * m);
        sincospi_table<double>(columns, {.step = step, .offset = 0, .denominator = 2 * static_cast<std::uint64_t>(n)},
                               [&](std::size_t j, SinCos<double> sc) {
                                   (*table)[m * columns + j] = {static_cast<T>(sc.cos), static_cast<T>(sc.sin)};
                               });
    }
    return table;
}

template Result<Table<Complex<float>>> make_dct3_mixed_radix_twiddles<float>(std::size_t, std::size_t);
template Result<Table<Complex<double>>> make_dct3_mixed_radix_twiddles<double>(std::size_t, std::size_t);

}  // namespace velta
