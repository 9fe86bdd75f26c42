#include "fft_even.hpp"

#include <cstdint>
#include <string>

#include "lanes.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {
namespace {

// Where each part of the table starts: the real and the imaginary parts of
// the first and the second pre-twiddle row (N each), then those of the output
// row at the even outputs and at the odd ones (N/2 each), so that the passes
// load several neighbouring values at once.
struct TableLayout {
    std::size_t first_re, first_im, second_re, second_im, even_re, even_im, odd_re, odd_im;

    explicit TableLayout(std::size_t n)
        : first_re(0),
          first_im(n),
          second_re(2 * n),
          second_im(3 * n),
          even_re(4 * n),
          even_im(4 * n + n / 2),
          odd_re(5 * n),
          odd_im(5 * n + n / 2) {}
};

// The three rows, each value e^(i pi x) from sincospi(x) at x formed in double
// (and rounded to single for the single table): -k/(2N) as (k * -2) / (4N),
// -3k/(2N) as (3k * -2) / (4N), -(2k+1)/(4N) as ((2k+1) * -2) / (8N), the last
// row split by the parity of k.
template <class T>
void fill_twiddles(std::span<T> table, std::size_t n) {
    const TableLayout at(n);
    const auto big_n = static_cast<std::uint64_t>(n);
    auto row = [&](std::size_t count, FractionSequence fractions, std::size_t re, std::size_t im) {
        sincospi_table<T>(count, fractions, [&table, re, im](std::size_t k, SinCos<T> sc) {
            table[re + k] = sc.cos;
            table[im + k] = sc.sin;
        });
    };
    row(n, {.step = -2, .offset = 0, .denominator = 4 * big_n}, at.first_re, at.first_im);
    row(n, {.step = -6, .offset = 0, .denominator = 4 * big_n}, at.second_re, at.second_im);
    // k = 2m: (4m+1) * -2; k = 2m+1: (4m+3) * -2.
    row((n + 1) / 2, {.step = -8, .offset = -2, .denominator = 8 * big_n}, at.even_re, at.even_im);
    row(n / 2, {.step = -8, .offset = -6, .denominator = 8 * big_n}, at.odd_re, at.odd_im);
}

// The real and imaginary parts of Width complex values from k on.
template <class T, std::size_t Width>
[[gnu::always_inline]] inline auto load_complex(const Complex<T>* z, std::size_t k) {
    using Pack = lanes::Pack<T, Width>;
    const T* flat = &z[k].re;
    if constexpr (Width == 1) {
        return std::pair{flat[0], flat[1]};
    } else {
        const auto low = Pack::load(flat);
        const auto high = Pack::load(flat + Width);
        return std::pair{lanes::even_lanes<T>(low, high), lanes::odd_lanes<T>(low, high)};
    }
}

// Width complex values from k on, from their real and imaginary parts.
template <class T, std::size_t Width, class Value>
[[gnu::always_inline]] inline void store_complex(Complex<T>* z, std::size_t k, Value re, Value im) {
    T* flat = &z[k].re;
    if constexpr (Width == 1) {
        flat[0] = re;
        flat[1] = im;
    } else {
        lanes::store(flat, lanes::interleave_low<T>(re, im));
        lanes::store(flat + Width, lanes::interleave_high<T>(re, im));
    }
}

// A[k] = (x[k] + i x[N-1-k]) t[k] and B[k] = (x[k] - i x[N-1-k]) t[N+k] for
// k .. k+Width-1, x read through Access.
template <class T, std::size_t Width, class Access>
[[gnu::always_inline]] inline void pretwiddle(const T* x, const T* table, const TableLayout& at, std::size_t n,
                                              Complex<T>* a, Complex<T>* b, std::size_t k) {
    using Pack = lanes::Pack<T, Width>;
    const auto front = Access::template load<T, Width>(x, n, k);
    const auto back = Pack::reverse(Access::template load<T, Width>(x, n, n - k - Width));
    const auto c = Pack::load(table + at.first_re + k);
    const auto d = Pack::load(table + at.first_im + k);
    store_complex<T, Width>(a, k, front * c - back * d, front * d + back * c);
    const auto e = Pack::load(table + at.second_re + k);
    const auto f = Pack::load(table + at.second_im + k);
    store_complex<T, Width>(b, k, front * e + back * f, front * f - back * e);
}

// y[2m] = Re(t[2N+2m] FA[m]) / 2 and y[2m+1] = Re(t[2N+2m+1] FB[m]) / 2 for
// m .. m+Width-1, written through Access.
template <class T, std::size_t Width, class Access>
[[gnu::always_inline]] inline void output(const Complex<T>* fa, const Complex<T>* fb, const T* table,
                                          const TableLayout& at, T* y, std::size_t m) {
    using Pack = lanes::Pack<T, Width>;
    const auto [a_re, a_im] = load_complex<T, Width>(fa, m);
    const auto [b_re, b_im] = load_complex<T, Width>(fb, m);
    const auto even = (Pack::load(table + at.even_re + m) * a_re - Pack::load(table + at.even_im + m) * a_im) * T(0.5);
    const auto odd = (Pack::load(table + at.odd_re + m) * b_re - Pack::load(table + at.odd_im + m) * b_im) * T(0.5);
    if constexpr (Width == 1) {
        Access::template store<T, 1>(y, 2 * m, even);
        Access::template store<T, 1>(y, 2 * m + 1, odd);
    } else {
        Access::template store_pairs<T>(y, 2 * m, even, odd);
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
    // 3N complex values, as 6N samples (6N < 4N + 2s cannot wrap once 4N does not).
    auto twiddles = try_allocate_table<T>(2 * *entries);
    if (!twiddles) return fail(DctError::out_of_memory(*entries));
    fill_twiddles<T>(*twiddles, n);
    return make_executor<Dct4FftEven>(std::move(fft), std::move(*twiddles), *total);
}

template <class T>
Dct4FftEven<T>::Dct4FftEven(ComplexFftHandle<T> fft, Table<T> twiddles, std::size_t scratch_length)
    : twiddles_(std::move(twiddles)),
      fft_(std::move(fft)),
      n_(fft_->length()),
      fft_scratch_(fft_->scratch_length()),
      scratch_length_(scratch_length) {}

template <class T>
template <class Access>
Status Dct4FftEven<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::span<Complex<T>> both = as_complex_scratch(scratch, 2 * n);
    const std::span<Complex<T>> engine_scratch = as_complex_scratch(scratch.subspan(4 * n), fft_scratch_);
    Complex<T>* a = both.data();
    Complex<T>* b = a + n;
    const T* table = twiddles_.data();
    const TableLayout at(n);
    constexpr std::size_t width = lanes::count<T>;

    const T* x = input.data();
    const std::size_t whole = n - n % width;
    for (std::size_t k = 0; k < whole; k += width) pretwiddle<T, width, Access>(x, table, at, n, a, b, k);
    for (std::size_t k = whole; k < n; ++k) pretwiddle<T, 1, Access>(x, table, at, n, a, b, k);
    if (auto status = fft_status(fft_->execute_with_scratch(both, engine_scratch)); !status) return status;

    T* y = output.data();
    const std::size_t half = n / 2;
    const std::size_t whole_half = half - half % width;
    for (std::size_t m = 0; m < whole_half; m += width) velta::output<T, width, Access>(a, b, table, at, y, m);
    for (std::size_t m = whole_half; m < half; ++m) velta::output<T, 1, Access>(a, b, table, at, y, m);
    return {};
}

template class Dct4FftEven<float>;
template class Dct4FftEven<double>;

}  // namespace velta
