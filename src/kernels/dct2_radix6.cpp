#include "kernels/dct2_radix6.hpp"

#include "kernels/constants.hpp"
#include "trigonometry.hpp"

namespace velta {

template <class T>
void fill_radix6_rows(std::size_t n, std::span<T> out) {
    constexpr T root3 = sqrt3<T>();
    const T twice_n = static_cast<T>(2 * n);
    for (std::size_t j = 0; j < n / 6; ++j) {
        const std::size_t f = 2 * j + 1;
        // Products k f are small integers, exact in either precision.
        const auto at = [&](std::size_t k) { return sincospi(static_cast<T>(k * f) / twice_n); };
        const auto one = at(1), two = at(2), three = at(3), five = at(5);
        T* row = out.data() + radix6::row_width * j;
        row[0] = one.cos;
        row[1] = one.sin * root3;
        row[2] = two.cos;
        row[3] = two.sin * root3;
        row[4] = three.cos;
        row[5] = five.cos;
        row[6] = -(five.sin * root3);
    }
}

template <class T>
Dct2Kernel36<T>::Dct2Kernel36() {
    fill_radix6_rows<T>(36, std::span(state_).template first<kStateSize - 1>());
    state_[kStateSize - 1] = held_sin_pi_over_3<T>();
}

template <class T>
Dct2Kernel216<T>::Dct2Kernel216() : inner_(shared_instance<Dct2Kernel36<T>>()) {
    fill_radix6_rows<T>(216, rows_);
}

template <class T>
void Dct2Kernel216<T>::transform(const T* in, T* out, T* work) const {
    radix6::fold<T, 36>(in, rows_.data(), work);
    // Six whole blocks of the inner length: this call cannot fail.
    (void)inner_->execute(std::span<T>(work, 216));
    radix6::recombine<T, 36>(work, out);
}

VELTA_RADIX6_DCT2_KERNELS(, float)
VELTA_RADIX6_DCT2_KERNELS(, double)

}  // namespace velta
