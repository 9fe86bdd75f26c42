#include "kernels/dct1.hpp"
#include "planners.hpp"
#include "room.hpp"
#include "type1/fft.hpp"
#include "type1/split_radix.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct1(std::size_t n) {
    if (n < 2) return fail(DctError::minimum_points(2, "DCT-I"));
    if (is_dct1_kernel_length(n)) return make_dct1_kernel<T>(n);
    if (n % 2 == 0) return Dct1ViaFft<T>::create(n);
    // N = 2m + 1: the DCT-I of m + 1 first, then the DCT-III of m. Its own
    // part, the scratch's N samples, and the DCT-III's claims, which it then
    // claims itself, are claimed before them (see room.hpp); and the DCT-I's
    // scratch while the DCT-III is planned: a call runs on the larger of the
    // two.
    const std::size_t m = n / 2;
    const std::size_t dct3_bytes = dct3_claimed_bytes<T>(m);
    auto room = claim_samples<T>(n, 1, dct3_bytes);
    if (!room) return fail(room.error());
    auto dct1 = plan_dct1<T>(m + 1);
    if (!dct1) return dct1;
    const auto dct1_scratch = claim_samples<T>((*dct1)->scratch_length());
    if (!dct1_scratch) return fail(dct1_scratch.error());
    room->pass_on(dct3_bytes);
    auto dct3 = plan_dct3<T>(m);
    if (!dct3) return dct3;
    return Dct1SplitRadix<T>::create(n, std::move(*dct1), std::move(*dct3));
}

template Result<ExecutorHandle<float>> plan_dct1<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dct1<double>(std::size_t);

}  // namespace velta
