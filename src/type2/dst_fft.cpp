/*
 * Computes DST-II blocks through one complex FFT of length N. create claims room, plans the FFT
 * and builds the quarter-sample twiddles. transform_block loads the reordered input into z in
 * scratch as complex values and transforms z in place. The spectrum multiplier then writes the
 * outputs from the reversed spectrum and the twiddles.
 */
#include "dst_fft.hpp"

#include "fft_plans.hpp"
#include "room.hpp"
#include "twiddle.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Dst2ViaFft<T>::create(std::size_t n) {
    // Its own parts, claimed before the FFT is planned (see room.hpp): N
    // complex twiddles and the scratch's N complex values.
    const auto room = claim_samples<T>(n, 4);
    if (!room) return fail(room.error());
    auto fft = planned_forward_fft<T>(n);
    if (!fft) return fail(fft.error());
    auto twiddles = quarter_sample_twiddles<T>(n);
    if (!twiddles) return fail(twiddles.error());
    return make_executor<Dst2ViaFft<T>>(n, std::move(*fft), std::move(*twiddles));
}

template <class T>
Dst2ViaFft<T>::Dst2ViaFft(std::size_t n, ComplexFftHandle<T> fft, Table<Complex<T>> twiddles)
    : fft_(std::move(fft)),
      twiddles_(std::move(twiddles)),
      multiplier_(acquire_spectrum_multiplier<T>()),
      n_(n),
      fft_scratch_(fft_->scratch_length()) {}

template <class T>
Status Dst2ViaFft<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::span<Complex<T>> z = as_complex_scratch(scratch, n);
    // z takes 2N real samples, two per complex value, so the engine's scratch starts at sample 2N.
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(2 * n), fft_scratch_);
    const T* x = input.data();
    // Even samples rising, then the negated odd samples falling.
    for (std::size_t j = 0; 2 * j < n; ++j) z[j] = {x[2 * j], T(0)};
    // For example, N = 3 gives z = (x0, x2, -x1), with every imaginary part zero.
    for (std::size_t j = 0; 2 * j + 1 < n; ++j) z[n - 1 - j] = {-x[2 * j + 1], T(0)};
    // An engine failure returns before any output is written.
    if (auto status = fft_status(fft_->execute_with_scratch(z, engine_scratch)); !status) return status;
    multiplier_->spectrum_to_real_reversed(z, twiddles_, output);
    return {};
}

template class Dst2ViaFft<float>;
template class Dst2ViaFft<double>;

}  // namespace velta
