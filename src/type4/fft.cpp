/*
 * Computes an odd-length DCT-IV per block with one real FFT. create sizes the scratch to 4N + 2s +
 * 1 samples, checking each step for overflow. transform_block then fills w with a signed
 * permutation of the input, transforms it into N/2 + 1 bins, mirrors these into a full spectrum,
 * and reads the outputs from the bins of odd index and bin 0. Input and output both pass through
 * Access, so the same block code also serves the DST-IV fold.
 */
#include "fft.hpp"

#include <algorithm>
#include <string>

#include "complex.hpp"
#include "kernels/constants.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Dct4Odd<T>::create(RealToComplexFftHandle<T> fft) {
    const std::size_t n = fft->real_length();
    if (n % 2 == 0) assertion_failed("Dct4Odd size must be odd. Got " + std::to_string(n));
    const std::size_t s = fft->complex_scratch_length();
    // 4N + 2s + 1, each step checked.
    auto total = checked_mul(4, n);
    if (total) total = checked_add(*total, 1);
    const auto engine = checked_mul(2, s);
    if (total && engine) total = checked_add(*total, *engine);
    if (!total || !engine) return fail(DctError::size_overflow(n, s));
    return make_executor<Dct4Odd>(std::move(fft), *total);
}

template <class T>
Dct4Odd<T>::Dct4Odd(RealToComplexFftHandle<T> fft, std::size_t scratch_length)
    : fft_(std::move(fft)),
      n_(fft_->real_length()),
      fft_scratch_(fft_->complex_scratch_length()),
      scratch_length_(scratch_length) {}

template <class T>
template <class Access>
Status Dct4Odd<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::size_t h = n / 2;
    // The complex regions first: every one starts at an even sample.
    const std::span<Complex<T>> bins = as_complex_scratch(scratch, h + 1);
    const std::span<Complex<T>> spectrum = as_complex_scratch(scratch.subspan(n + 1), n);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(3 * n + 1), fft_scratch_);
    const std::span<T> w = scratch.subspan(3 * n + 1 + 2 * fft_scratch_, n);

    // w[i] = f(h + 4i mod 4N) of the signed extension f of x:
    // f(t) = x[t], -x[2N-1-t], -x[t-2N], x[4N-1-t] on the four quarters of 4N,
    // taken a run of i at a time within one quarter; x read through Access.
    const T* x = input.data();
    auto sample = [x, n](std::size_t i) { return Access::template load<T, 1>(x, n, i); };
    std::size_t t = h;
    // Each run covers the i whose t stays inside the current quarter. For N = 5, t takes 2, 6,
    // then 10 and 14, then 18, giving w = x[2], -x[3], -x[0], -x[4], x[1].
    for (std::size_t i = 0; i < n;) {
        const std::size_t quarter = t / n;
        const std::size_t run = std::min(n - i, ((quarter + 1) * n - t + 3) / 4);
        T* out = w.data() + i;
        switch (quarter) {
            case 0:
                for (std::size_t r = 0; r < run; ++r) out[r] = sample(t + 4 * r);
                break;
            case 1:
                for (std::size_t r = 0; r < run; ++r) out[r] = -sample(2 * n - 1 - t - 4 * r);
                break;
            case 2:
                for (std::size_t r = 0; r < run; ++r) out[r] = -sample(t - 2 * n + 4 * r);
                break;
            default:
                for (std::size_t r = 0; r < run; ++r) out[r] = sample(4 * n - 1 - t - 4 * r);
                break;
        }
        i += run;
        t += 4 * run;
        // A run ends before the end of its quarter, so t exceeds 4N by less than 4 and one
        // subtraction wraps it.
        if (t >= 4 * n) t -= 4 * n;
    }
    // The whole block is held in w before any output is written, so output may be the same buffer
    // as input.
    if (auto status = fft_status(fft_->execute_with_scratch(w, bins, engine_scratch)); !status) return status;

    Complex<T>* f = spectrum.data();
    f[0] = bins[0];
    // Since N = 2h + 1, indices 1..h and h+1..N-1 are each filled once, so f holds all N bins.
    for (std::size_t j = 1; j <= h; ++j) {
        f[j] = bins[j];
        f[n - j] = bins[j].conj();
    }

    const T a = sqrt_half<T>();
    // The loop writes 4 floor(N/4) outputs from both ends, with m changing sign at each step. What
    // remains is h alone when N % 4 == 1, or h-1, h and h+1 when N % 4 == 3: for N = 7 the loop
    // writes 0, 1, 5 and 6, and the tail writes 2, 3 and 4.
    const T g = n % 4 == 1 ? T(1) : T(-1);
    T* y = output.data();
    auto put = [y](std::size_t k, T value) { Access::template store<T, 1>(y, k, value); };
    T m = 1;
    for (std::size_t q = 0; q < n / 4; ++q) {
        const T b = m * a;
        const Complex<T> one = f[4 * q + 1];
        const Complex<T> three = f[4 * q + 3];
        put(2 * q, b * one.re + b * one.im);
        put(2 * q + 1, b * three.im - b * three.re);
        put(n - 2 - 2 * q, g * (b * three.re + b * three.im));
        put(n - 1 - 2 * q, g * (b * one.re - b * one.im));
        m = -m;
    }
    if (n % 4 == 1) {
        put(h, (m * f[0].re) * a);
    } else {
        const T b = m * a;
        const Complex<T> last = f[n - 2];
        put(h - 1, b * last.re + b * last.im);
        put(h + 1, b * last.im - b * last.re);
        put(h, (m * -f[0].re) * a);
    }
    return {};
}

template class Dct4Odd<float>;
template class Dct4Odd<double>;

}  // namespace velta
