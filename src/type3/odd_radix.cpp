#include "type3/odd_radix.hpp"

#include "trigonometry.hpp"

namespace velta {

template <class T>
Result<std::vector<Complex<T>>> make_dct3_mixed_radix_twiddles(std::size_t r, std::size_t n) {
    const std::size_t rows = r / 2;
    const std::size_t columns = n / r;
    auto table = try_allocate<Complex<T>>(rows * columns);
    if (!table) return fail(table.error());
    // 2N in double: it cannot wrap where the size type is 32 bits.
    const double denominator = 2.0 * static_cast<double>(n);
    for (std::size_t m = 0; m < rows; ++m) {
        for (std::size_t j = 0; j < columns; ++j) {
            const double numerator = static_cast<double>(r - 1 - 2 * m) * static_cast<double>(j);
            const SinCos<double> sc = sincospi(numerator / denominator);
            (*table)[m * columns + j] = {static_cast<T>(sc.cos), static_cast<T>(sc.sin)};
        }
    }
    return table;
}

template Result<std::vector<Complex<float>>> make_dct3_mixed_radix_twiddles<float>(std::size_t, std::size_t);
template Result<std::vector<Complex<double>>> make_dct3_mixed_radix_twiddles<double>(std::size_t, std::size_t);

}  // namespace velta
