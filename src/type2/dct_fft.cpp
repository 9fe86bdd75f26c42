#include "dct_fft.hpp"

#include "fft_plans.hpp"
#include "room.hpp"
#include "twiddle.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Dct2ViaFft<T>::create(std::size_t n) {
    // Its own parts, claimed before the FFT is planned (see room.hpp): N
    // complex twiddles and the scratch's N samples and N/2 + 1 bins, under
    // 4 (N + 1) samples.
    const auto room = claim_samples<T>(n + 1, 4);
    if (!room) return fail(room.error());
    auto fft = planned_r2c_fft<T>(n);
    if (!fft) return fail(fft.error());
    auto twiddles = quarter_sample_twiddles<T>(n);
    if (!twiddles) return fail(twiddles.error());
    return make_executor<Dct2ViaFft<T>>(n, std::move(*fft), std::move(*twiddles));
}

template <class T>
Dct2ViaFft<T>::Dct2ViaFft(std::size_t n, RealToComplexFftHandle<T> fft, Table<Complex<T>> twiddles)
    : fft_(std::move(fft)),
      twiddles_(std::move(twiddles)),
      multiplier_(acquire_spectrum_multiplier<T>()),
      n_(n),
      fft_scratch_(fft_->complex_scratch_length()) {}

template <class T>
Status Dct2ViaFft<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    // The engine may use its input as work space, so it gets a copy in scratch.
    const std::span<T> v = scratch.first(n);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(n), fft_scratch_);
    const std::span<Complex<T>> bins = as_complex_scratch(scratch.subspan(n + 2 * fft_scratch_), n / 2 + 1);
    const T* x = input.data();
    for (std::size_t j = 0; 2 * j < n; ++j) v[j] = x[2 * j];
    for (std::size_t j = 0; 2 * j + 1 < n; ++j) v[n - 1 - j] = x[2 * j + 1];
    if (auto status = fft_status(fft_->execute_with_scratch(v, bins, engine_scratch)); !status) return status;
    multiplier_->spectrum_to_real(bins, twiddles_, output);
    return {};
}

template class Dct2ViaFft<float>;
template class Dct2ViaFft<double>;

}  // namespace velta
