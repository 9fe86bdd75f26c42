#include "mdct/imdct_fft.hpp"

#include <cstdint>
#include <utility>

#include "fft_plans.hpp"
#include "room.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {
namespace {

// (cos, sin) of pi f_i for i < N/2, f_i = 1/(8N) + (1/N) i formed in double
// with each division done once; the single table holds the double values
// rounded. OutOfMemory(N/2) when the table cannot be had.
template <class T>
Result<Table<Complex<T>>> imdct_twiddles(std::size_t n) {
    const std::size_t half = n / 2;
    auto twiddles = try_allocate_table<Complex<T>>(half);
    if (!twiddles) return fail(twiddles.error());
    const double length = static_cast<double>(n);
    const double first = 1.0 / (8.0 * length);
    const double step = 1.0 / length;
    // f_i is the fraction (8i + 1) / (8N).
    sincospi_table<double>(
        half, {.step = 8, .offset = 1, .denominator = 8 * static_cast<std::uint64_t>(n)},
        [&](std::size_t i) { return first + step * static_cast<double>(i); },
        [&](std::size_t i, SinCos<double> sc) { (*twiddles)[i] = {static_cast<T>(sc.cos), static_cast<T>(sc.sin)}; });
    return twiddles;
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> Imdct<T>::create(std::size_t n) {
    if (n == 0) return fail(DctError::zero_sized_dct());
    if (n % 2 != 0) return fail(DctError::only_even_transform(n));
    if (n < 4) return fail(DctError::invalid_size_multiplier(n, 4));
    const auto samples = frame_samples(n);
    if (!samples) return fail(samples.error());
    // Its own parts, claimed before the FFT is planned (see room.hpp): N/2
    // complex twiddles and the scratch's N samples.
    const auto room = claim_samples<T>(n, 2);
    if (!room) return fail(room.error());
    auto fft = planned_forward_fft<T>(n / 2);
    if (!fft) return fail(fft.error());
    const std::size_t fft_scratch = (*fft)->scratch_length();
    const auto engine_samples = checked_mul(fft_scratch, 2);
    if (!engine_samples) return fail(DctError::size_overflow(fft_scratch, 2));
    const auto scratch = scratch_sum(n, *engine_samples);
    if (!scratch) return fail(scratch.error());
    auto twiddles = imdct_twiddles<T>(n);
    if (!twiddles) return fail(twiddles.error());
    return make_executor<Imdct<T>>(FrameSizes{n, *samples, *scratch}, std::move(*fft), fft_scratch,
                                   std::move(*twiddles));
}

template <class T>
Imdct<T>::Imdct(FrameSizes sizes, ComplexFftHandle<T> fft, std::size_t fft_scratch,
                Table<Complex<T>> twiddles)
    : FrameExecutor<Imdct<T>, T, FrameDirection::CoefficientsToSamples>(sizes),
      fft_(std::move(fft)),
      twiddles_(std::move(twiddles)),
      fft_scratch_(fft_scratch) {}

template <class T>
Status Imdct<T>::transform_frame(std::span<const T> coefficients, std::span<T> samples, std::span<T> scratch) const {
    const std::size_t n = this->length();
    const std::size_t h = n / 2;
    const std::span<Complex<T>> z = as_complex_scratch(scratch, h);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(n), fft_scratch_);
    const Complex<T>* tw = twiddles_.data();
    const T* x = coefficients.data();

    // z_k = -(x_2k + i x_(N-1-2k)) conj(tw_k)
    for (std::size_t k = 0; k < h; ++k) {
        const T even = x[2 * k];
        const T odd = x[n - 1 - 2 * k];
        z[k] = {-even * tw[k].re - odd * tw[k].im, even * tw[k].im - odd * tw[k].re};
    }
    if (auto status = fft_status(fft_->execute_with_scratch(z, engine_scratch)); !status) return status;

    // w = Z_k conj(tw_k); a = Re w and b = -Im w of each k land once in the
    // middle half of the frame and once, signed, in its outer quarters; the
    // k with 2k < N/2 and the others place those outer two differently.
    auto rotated = [&](std::size_t k) {
        const Complex<T> v = z[k];
        return std::pair<T, T>{v.re * tw[k].re + v.im * tw[k].im, v.re * tw[k].im - v.im * tw[k].re};
    };
    T* y = samples.data();
    const std::size_t outer = (h + 1) / 2;  // the k with 2k < N/2
    for (std::size_t k = 0; k < outer; ++k) {
        const auto [a, b] = rotated(k);
        y[3 * h - 1 - 2 * k] = a;
        y[h + 2 * k] = b;
        y[3 * h + 2 * k] = a;
        y[h - 1 - 2 * k] = -b;
    }
    for (std::size_t k = outer; k < h; ++k) {
        const auto [a, b] = rotated(k);
        y[3 * h - 1 - 2 * k] = a;
        y[h + 2 * k] = b;
        y[2 * k - h] = -a;
        y[5 * h - 1 - 2 * k] = b;
    }
    return {};
}

template class Imdct<float>;
template class Imdct<double>;

}  // namespace velta
