#include "kernels/dct4_odd.hpp"

#include "twiddle.hpp"

namespace velta {

// Each pair from sincospi at (2i+1)/54, formed in double (and rounded to
// single for the single table), as it comes: cosine, then sine.
template <class T>
Dct4Kernel27<T>::Dct4Kernel27() {
    for (std::size_t i = 0; i < 9; ++i) {
        const SinCos<T> sc = sincospi_of<T>(static_cast<double>(2 * i + 1) / 54.0);
        table_[2 * i] = sc.cos;
        table_[2 * i + 1] = sc.sin;
    }
}

VELTA_ODD_DCT4_KERNELS(, float)
VELTA_ODD_DCT4_KERNELS(, double)

}  // namespace velta
