#include "mdct/mdct_dct4.hpp"

#include <utility>

namespace velta {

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
    // With the frame's quarters a, b, c, d and r for reversal, u = (-c_r - d, a - b_r).
    for (std::size_t k = 0; k < h; ++k) u[k] = -(x[3 * h - 1 - k] + x[3 * h + k]);
    for (std::size_t k = 0; k < h; ++k) u[h + k] = x[k] - x[n - 1 - k];
    return dct4_->execute_out_of_place_with_scratch(scratch.first(n), coefficients,
                                                    scratch.subspan(n, dct4_scratch_));
}

template class Mdct<float>;
template class Mdct<double>;

}  // namespace velta
