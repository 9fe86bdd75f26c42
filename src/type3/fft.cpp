/*
 * Computes a DCT-III or DST-III of length N with one complex FFT of the same length. The spectrum
 * multiplier maps the real block and the quarter-sample twiddles into N complex values, the FFT
 * runs on them in place, and their real parts are unshuffled into the output. create claims room,
 * plans the FFT and builds the twiddles in that order, returning the first error. The DST-III form
 * differs only in its multiplier call and in negating the odd outputs.
 */
#include "type3/fft.hpp"

#include "fft_plans.hpp"
#include "room.hpp"
#include "twiddle.hpp"
#include "util.hpp"

namespace velta {

namespace {

// Its own parts, claimed before the FFT is planned (see room.hpp), in samples
// a point: N complex twiddles and the scratch's N complex values.
constexpr std::size_t samples_a_point = 4;

}  // namespace

template <class T, TransformType Kind>
std::size_t Type3ViaFft<T, Kind>::claimed_bytes(std::size_t n) {
    // Saturating arithmetic turns an overflowing claim for huge N into the largest size_t rather
    // than a small wrapped value.
    return saturating_add(claim_cost(saturating_mul(n, samples_a_point * sizeof(T))), complex_fft_claimed_bytes<T>(n));
}

template <class T, TransformType Kind>
Result<ExecutorHandle<T>> Type3ViaFft<T, Kind>::create(std::size_t n) {
    const auto room = claim_samples<T>(n, samples_a_point);
    if (!room) return fail(room.error());
    auto fft = planned_forward_fft<T>(n);
    if (!fft) return fail(fft.error());
    auto twiddles = quarter_sample_twiddles<T>(n);
    if (!twiddles) return fail(twiddles.error());
    const std::size_t fft_scratch = (*fft)->scratch_length();
    const auto complex_values = checked_add(n, fft_scratch);
    // Scratch is counted in samples of T, two per complex value: N = 8 with an FFT scratch of 4
    // gives 2(8 + 4) = 24.
    const auto scratch_length = complex_values ? checked_mul(2, *complex_values) : std::nullopt;
    if (!scratch_length) return fail(DctError::size_overflow(n, fft_scratch));
    return make_executor<Type3ViaFft>(n, std::move(*fft), std::move(*twiddles), *scratch_length);
}

template <class T, TransformType Kind>
Type3ViaFft<T, Kind>::Type3ViaFft(std::size_t n, ComplexFftHandle<T> fft, Table<Complex<T>> twiddles,
                                  std::size_t scratch_length)
    : twiddles_(std::move(twiddles)),
      fft_(std::move(fft)),
      multiplier_(acquire_spectrum_multiplier<T>()),
      n_(n),
      fft_scratch_(fft_->scratch_length()),
      scratch_length_(scratch_length) {}

template <class T, TransformType Kind>
Status Type3ViaFft<T, Kind>::transform_block(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::span<Complex<T>> z = as_complex_scratch(scratch, n);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(2 * n), fft_scratch_);
    // The block is read whole here, so the output may be the input.
    if constexpr (Kind == TransformType::Dst3) {
        multiplier_->reversed_real_to_spectrum(input, twiddles_, z);
    } else {
        multiplier_->real_to_spectrum(input, twiddles_, z);
    }
    if (auto status = fft_status(fft_->execute_with_scratch(z, engine_scratch)); !status) return status;
    T* y = output.data();
    // Even outputs take z in order and odd outputs take z backwards: for N = 5, y0, y2, y4 come
    // from z0, z1, z2, and y1, y3 come from z4, z3.
    for (std::size_t m = 0; 2 * m < n; ++m) y[2 * m] = z[m].re;
    for (std::size_t m = 0; 2 * m + 1 < n; ++m) {
        const T value = z[n - 1 - m].re;
        y[2 * m + 1] = Kind == TransformType::Dst3 ? -value : value;
    }
    return {};
}

template class Type3ViaFft<float, TransformType::Dct3>;
template class Type3ViaFft<double, TransformType::Dct3>;
template class Type3ViaFft<float, TransformType::Dst3>;
template class Type3ViaFft<double, TransformType::Dst3>;

}  // namespace velta
