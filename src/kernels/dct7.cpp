/*
 * Gives each DCT-VII map its cosine table, builds a new kernel by length, and instantiates both
 * precisions.
 */
#include "kernels/dct7.hpp"

#include "kernels/type7_tables.hpp"
#include "trigonometry.hpp"

namespace velta {

template <std::size_t N>
template <class T>
std::array<T, dct7::Map<N>::table_size> dct7::Map<N>::table() {
    // Each entry is cos(j pi / M), with M = period = 2N - 1. For example, N = 4 gives three
    // cosines over M = 7.
    return trig_table<T, table_size>([](double a) { return cospi(a); }, period);
}

template <class T>
Result<ExecutorHandle<T>> make_dct7_kernel(std::size_t n) {
    switch (n) {
        case 2: return make_executor<Dct7Kernel<T, 2>>();
        case 3: return make_executor<Dct7Kernel<T, 3>>();
        case 4: return make_executor<Dct7Kernel<T, 4>>();
        case 8: return make_executor<Dct7Kernel<T, 8>>();
        // Any other length breaks the precondition, so callers must check is_dct7_kernel_length
        // first.
        default: assertion_failed("assertion failed: is_dct7_kernel_length(n)");
    }
}

VELTA_DCT7_KERNELS(, float)
VELTA_DCT7_KERNELS(, double)

}  // namespace velta
