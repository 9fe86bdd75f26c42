#include <bit>

#include "kernels/dct3_cache.hpp"
#include "planners.hpp"
#include "type3/fft.hpp"
#include "type3/length_one.hpp"
#include "type3/split_radix.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct3(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n == 1) return make_executor<Dct3Kernel1<T>>();
    // The cache knows its lengths: an empty handle means no fixed kernel.
    if (auto kernel = cached_dct3_kernel<T>(n); !kernel || *kernel) return kernel;
    // Every power of two up to 64 is a kernel: this is 128 and above.
    if (std::has_single_bit(n)) {
        auto half = plan_dct3<T>(n / 2);
        if (!half) return half;
        auto quarter = plan_dct3<T>(n / 4);
        if (!quarter) return quarter;
        return Dct3SplitRadix<T>::create(n, std::move(*half), std::move(*quarter));
    }
    return Dct3ViaFft<T>::create(n);
}

template Result<ExecutorHandle<float>> plan_dct3<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct3<double>(std::size_t);

}  // namespace velta
