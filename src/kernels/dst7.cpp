/*
 * Defines the DST-VII sine tables and the factory that turns a runtime length into its
 * fixed-length kernel, then instantiates both for float and double.
 */
#include "kernels/dst7.hpp"

#include "kernels/type7_tables.hpp"
#include "trigonometry.hpp"

namespace velta {

template <std::size_t N>
template <class T>
std::array<T, dst7::Map<N>::table_size> dst7::Map<N>::table() {
    return trig_table<T, table_size>([](double a) { return sinpi(a); }, period);
}

template <class T>
Result<ExecutorHandle<T>> make_dst7_kernel(std::size_t n) {
    // Only lengths accepted by is_dst7_kernel_length have a case; any other n stops at
    // assertion_failed.
    switch (n) {
        case 2: return make_executor<Dst7Kernel<T, 2>>();
        case 3: return make_executor<Dst7Kernel<T, 3>>();
        case 4: return make_executor<Dst7Kernel<T, 4>>();
        case 5: return make_executor<Dst7Kernel<T, 5>>();
        case 6: return make_executor<Dst7Kernel<T, 6>>();
        case 7: return make_executor<Dst7Kernel<T, 7>>();
        case 8: return make_executor<Dst7Kernel<T, 8>>();
        case 16: return make_executor<Dst7Kernel<T, 16>>();
        default: assertion_failed("assertion failed: is_dst7_kernel_length(n)");
    }
}

// An empty prefix makes these the definitions that dst7.hpp declares extern.
VELTA_DST7_KERNELS(, float)
VELTA_DST7_KERNELS(, double)

}  // namespace velta
