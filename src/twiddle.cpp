#include "twiddle.hpp"

#include "util.hpp"

namespace velta {

template <class T>
Result<std::vector<Complex<T>>> quarter_sample_twiddles(std::size_t n) {
    auto twiddles = try_allocate<Complex<T>>(n);
    if (!twiddles) return fail(twiddles.error());
    // 4N in double: it cannot wrap where the size type is 32 bits.
    const double four_n = 4.0 * static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        const SinCos<T> sc = sincospi_of<T>((static_cast<double>(k) * -2.0) / four_n);
        (*twiddles)[k] = {sc.cos, sc.sin};
    }
    return twiddles;
}

template Result<std::vector<Complex<float>>> quarter_sample_twiddles<float>(std::size_t);
template Result<std::vector<Complex<double>>> quarter_sample_twiddles<double>(std::size_t);

}  // namespace velta
