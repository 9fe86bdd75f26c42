#include "fft_even.hpp"

#include <string>

#include "twiddle.hpp"
#include "util.hpp"

namespace velta {
namespace {

// The three rows, each value e^(i pi x) from sincospi(x) at x formed in double
// (and rounded to single for the single table): -k/(2N) as (k * -2) / (4N),
// -3k/(2N) as (3k * -2) / (4N), -(2k+1)/(4N) as ((2k+1) * -2) / (8N).
template <class T>
void fill_twiddles(std::span<Complex<T>> table, std::size_t n) {
    const double four_n = 4.0 * static_cast<double>(n);
    const double eight_n = 8.0 * static_cast<double>(n);
    auto turn = [](double x) {
        const SinCos<T> sc = sincospi_of<T>(x);
        return Complex<T>{sc.cos, sc.sin};
    };
    for (std::size_t k = 0; k < n; ++k) {
        const double kd = static_cast<double>(k);
        table[k] = turn((kd * -2.0) / four_n);
        table[n + k] = turn(((3.0 * kd) * -2.0) / four_n);
        table[2 * n + k] = turn(((2.0 * kd + 1.0) * -2.0) / eight_n);
    }
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> Dct4FftEven<T>::create(ComplexFftHandle<T> fft) {
    if (fft->direction() != Direction::Forward)
        assertion_failed("Dct4FftEven requires a forward FFT, but an inverse FFT was provided");
    const std::size_t n = fft->length();
    if (n % 2 == 1) assertion_failed("Dct4FftEven size must be even. Got " + std::to_string(n));
    const std::size_t s = fft->scratch_length();
    const auto entries = checked_mul(3, n);
    auto total = checked_mul(4, n);
    const auto engine = checked_mul(2, s);
    if (total && engine) total = checked_add(*total, *engine);
    if (!entries || !total || !engine) return fail(DctError::size_overflow(n, s));
    auto twiddles = try_allocate<Complex<T>>(*entries);
    if (!twiddles) return fail(twiddles.error());
    fill_twiddles<T>(*twiddles, n);
    return make_executor<Dct4FftEven>(std::move(fft), std::move(*twiddles), *total);
}

template <class T>
Dct4FftEven<T>::Dct4FftEven(ComplexFftHandle<T> fft, std::vector<Complex<T>> twiddles, std::size_t scratch_length)
    : twiddles_(std::move(twiddles)),
      fft_(std::move(fft)),
      n_(fft_->length()),
      fft_scratch_(fft_->scratch_length()),
      scratch_length_(scratch_length) {}

template <class T>
Status Dct4FftEven<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::span<Complex<T>> both = as_complex_scratch(scratch, 2 * n);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(4 * n), fft_scratch_);
    Complex<T>* a = both.data();
    Complex<T>* b = a + n;
    const Complex<T>* first_row = twiddles_.data();
    const Complex<T>* second_row = first_row + n;
    const Complex<T>* output_row = second_row + n;

    // A[k] = (x[k] + i x[N-1-k]) t[k], B[k] = (x[k] - i x[N-1-k]) t[N+k].
    const T* x = input.data();
    for (std::size_t k = 0; k < n; ++k) {
        const T front = x[k];
        const T back = x[n - 1 - k];
        const Complex<T> t = first_row[k];
        const Complex<T> u = second_row[k];
        a[k] = {front * t.re - back * t.im, front * t.im + back * t.re};
        b[k] = {front * u.re + back * u.im, front * u.im - back * u.re};
    }
    if (auto status = fft_status(fft_->execute_with_scratch(both, engine_scratch)); !status) return status;

    // y[i] = Re(t[2N+i] P) / 2 with P the bin i/2 of A (even i) or (i-1)/2 of B (odd i).
    T* y = output.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Complex<T> p = (i & 1) ? b[i / 2] : a[i / 2];
        const Complex<T> t = output_row[i];
        y[i] = (t.re * p.re - t.im * p.im) * T(0.5);
    }
    return {};
}

template class Dct4FftEven<float>;
template class Dct4FftEven<double>;

}  // namespace velta
