#include "mdct/mdct_dct4.hpp"

#include <utility>

#include "lanes.hpp"
#include "planners.hpp"
#include "room.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Mdct<T>::create(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n % 2 != 0) return fail(DctError::only_even_transform(n));
    if (const auto samples = frame_samples(n); !samples) return fail(samples.error());
    // The scratch's own N samples, claimed before the DCT-IV is planned (see room.hpp).
    const auto room = claim_samples<T>(n);
    if (!room) return fail(room.error());
    auto dct4 = plan_dct4<T>(n);
    if (!dct4) return fail(dct4.error());
    return over(std::move(*dct4));
}

template <class T>
Result<ExecutorHandle<T>> Mdct<T>::over(ExecutorHandle<T> dct4) {
    const std::size_t n = dct4->length();
    if (n < 4) return fail(DctError::invalid_size_multiplier(n, 4));
    if (n % 2 != 0) return fail(DctError::only_even_transform(n));
    const auto samples = frame_samples(n);
    if (!samples) return fail(samples.error());
    const auto scratch = scratch_sum(n, dct4->scratch_length());
    if (!scratch) return fail(scratch.error());
    return make_executor<Mdct<T>>(FrameSizes{n, *samples, *scratch}, std::move(dct4));
}

template <class T>
Mdct<T>::Mdct(FrameSizes sizes, ExecutorHandle<T> dct4)
    : FrameExecutor<Mdct<T>, T, FrameDirection::SamplesToCoefficients>(sizes),
      dct4_(std::move(dct4)),
      dct4_scratch_(sizes.scratch - sizes.coefficients) {}

template <class T>
Status Mdct<T>::transform_frame(std::span<const T> samples, std::span<T> coefficients, std::span<T> scratch) const {
    const std::size_t n = this->length();
    const std::size_t h = n / 2;
    const T* x = samples.data();
    T* u = scratch.data();
    // With the frame's quarters a, b, c, d and r for reversal, u = (-c_r - d, a - b_r):
    //     u[k] = -(x[3N/2 - 1 - k] + x[3N/2 + k]),  u[N/2 + k] = x[k] - x[N - 1 - k],  k < N/2.
    // Several k side by side, then the rest one by one; lane l of a backward
    // read holds the sample of k + l.
    auto fold = [&]<std::size_t Width>(std::size_t k) __attribute__((always_inline)) {
        using Pack = lanes::Pack<T, Width>;
        const auto c_reversed = Pack::reverse(Pack::load(x + 3 * h - k - Width));
        Pack::store(u + k, -(c_reversed + Pack::load(x + 3 * h + k)));
        const auto b_reversed = Pack::reverse(Pack::load(x + n - k - Width));
        Pack::store(u + h + k, Pack::load(x + k) - b_reversed);
    };
    constexpr std::size_t width = lanes::count<T>;
    std::size_t k = 0;
    for (; k + width <= h; k += width) fold.template operator()<width>(k);
    for (; k < h; ++k) fold.template operator()<1>(k);
    return dct4_->execute_out_of_place_with_scratch(scratch.first(n), coefficients,
                                                    scratch.subspan(n, dct4_scratch_));
}

template class Mdct<float>;
template class Mdct<double>;

}  // namespace velta
