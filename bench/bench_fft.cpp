// Microseconds per transform of our complex and real-to-complex FFT plans
// beside FFTW's (FFTW_MEASURE, out of place, same length and precision), and
// the ratio ours / FFTW, in double and single precision.
//
// Usage: bench_fft [length ...]   (default: every length in default_lengths)
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "fft_adapter.hpp"
#include "harness.hpp"

namespace {

// Powers of two 64 ... 65536, 3 * 2^k, two decimal lengths, the odd
// composites 3 * 5 * 17 and 3^2 * 5 * 7 * 13, primes (with n - 1 smooth: 127,
// 1021, 65537; not: 509, 4099) and 17 * 257.
std::vector<std::size_t> default_lengths() {
    // Builds 31 lengths: the 11 powers of two from 64 to 65536, the 10 values 3 * 2^k from 96 up
    // to 49152, then the 10 fixed lengths in the order listed.
    std::vector<std::size_t> lengths;
    for (std::size_t n = 64; n <= 65536; n *= 2) lengths.push_back(n);
    for (std::size_t n = 96; n <= 49152; n *= 2) lengths.push_back(n);
    for (std::size_t n : {1000, 10000, 255, 4095, 127, 509, 1021, 4099, 65537, 4369}) lengths.push_back(n);
    return lengths;
}

// Declared only for its two specialisations below, so time_complex and time_real compile just for
// double and float.
template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    using Cell = fftw_complex;
    // With FFTW_MEASURE, planning overwrites `in` and `out`, so callers fill the input only after
    // this call returns.
    static Plan complex(int n, Cell* in, Cell* out) { return fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE); }
    // The real-to-complex plan writes n / 2 + 1 cells to `out`.
    static Plan real(int n, double* in, Cell* out) { return fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE); }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
    // Memory from here must go back through release (fftw_free), never plain delete or free.
    static void* allocate(std::size_t bytes) { return fftw_malloc(bytes); }
    static void release(void* p) { fftw_free(p); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    using Cell = fftwf_complex;
    static Plan complex(int n, Cell* in, Cell* out) {
        return fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
    }
    static Plan real(int n, float* in, Cell* out) { return fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE); }
    static void execute(Plan p) { fftwf_execute(p); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
    static void* allocate(std::size_t bytes) { return fftwf_malloc(bytes); }
    static void release(void* p) { fftwf_free(p); }
};

// Best-round microseconds per transform of our plan and of FFTW's.
struct Timing {
    double ours;
    double fftw;
};

template <class T>
Timing time_complex(std::size_t n) {
    using F = Fftw<T>;
    using Cell = typename F::Cell;
    auto* in = static_cast<Cell*>(F::allocate(sizeof(Cell) * n));
    auto* out = static_cast<Cell*>(F::allocate(sizeof(Cell) * n));
    // Planned before the input is written, because FFTW_MEASURE trashes the arrays while it plans.
    auto plan = F::complex(static_cast<int>(n), in, out);
    // Fixed seed: every run of the benchmark times the same input.
    std::mt19937 engine(1);
    std::uniform_real_distribution<T> uniform(-1, 1);
    for (std::size_t j = 0; j < n; ++j) in[j][0] = uniform(engine), in[j][1] = uniform(engine);

    auto ours = velta::make_complex_fft<T>(n, false);
    if (!ours) std::abort();
    std::vector<velta::Complex<T>> original(n);
    // Our plan sees the same values as FFTW's, copied out of the FFTW array.
    for (std::size_t j = 0; j < n; ++j) original[j] = {in[j][0], in[j][1]};
    std::vector<velta::Complex<T>> data = original;
    std::vector<velta::Complex<T>> scratch((*ours)->scratch_length());
    // Our plans work in place: every run starts from a fresh copy of the input
    // (so values neither grow to infinity nor turn subnormal), and the time of
    // the copy alone is taken off.
    const auto [fftw, copy, run] = bench::best_rounds_us([&] { F::execute(plan); },
                                               [&] {
                                                   std::copy(original.begin(), original.end(), data.begin());
                                                   // The empty asm takes the buffer's address and
                                                   // clobbers memory, so the compiler cannot drop this
                                                   // copy as dead and the subtracted copy time stays
                                                   // real.
                                                   asm volatile("" : : "r"(data.data()) : "memory");
                                               },
                                               [&] {
                                                   std::copy(original.begin(), original.end(), data.begin());
                                                   (void)(*ours)->execute_with_scratch(data, scratch);
                                               });
    F::destroy(plan);
    F::release(in);
    F::release(out);
    // The two best rounds are measured apart, so on a noisy machine copy can exceed run; the clamp
    // keeps our time from going negative.
    return {std::max(run - copy, 0.0), fftw};
}

template <class T>
Timing time_real(std::size_t n) {
    using F = Fftw<T>;
    using Cell = typename F::Cell;
    auto* in = static_cast<T*>(F::allocate(sizeof(T) * n));
    // A real input of n samples has n / 2 + 1 distinct bins, e.g. 501 for n = 1000 and 33 for n =
    // 64.
    auto* out = static_cast<Cell*>(F::allocate(sizeof(Cell) * (n / 2 + 1)));
    auto plan = F::real(static_cast<int>(n), in, out);
    std::mt19937 engine(2);
    std::uniform_real_distribution<T> uniform(-1, 1);
    for (std::size_t j = 0; j < n; ++j) in[j] = uniform(engine);

    auto ours = velta::make_r2c_fft<T>(n);
    if (!ours) std::abort();
    // Unlike time_complex, no copy is made before each run, so our time here has nothing
    // subtracted from it.
    std::vector<T> input(in, in + n);
    std::vector<velta::Complex<T>> output(n / 2 + 1);
    // Scratch is sized by complex_scratch_length, not scratch_length.
    std::vector<velta::Complex<T>> scratch((*ours)->complex_scratch_length());
    const auto [fftw, mine] = bench::best_rounds_us([&] { F::execute(plan); },
                                          [&] { (void)(*ours)->execute_with_scratch(input, output, scratch); });
    F::destroy(plan);
    F::release(in);
    F::release(out);
    return {mine, fftw};
}

void report(const char* kind, const char* precision, std::size_t n, Timing t) {
    // A ratio above 1 means our plan is slower than FFTW at that length and precision.
    std::printf("%-8s %-4s %7zu %11.3f %11.3f %7.2f\n", kind, precision, n, t.ours, t.fftw, t.ours / t.fftw);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> lengths;
    // Each argument is read as a decimal length; with no arguments the default list is used.
    for (int i = 1; i < argc; ++i) lengths.push_back(std::strtoull(argv[i], nullptr, 10));
    if (lengths.empty()) lengths = default_lengths();
    std::printf("%-8s %-4s %7s %11s %11s %7s\n", "kind", "prec", "n", "ours_us", "fftw_us", "ratio");
    // Each kind and precision runs over every length before the next begins, so the output comes
    // in four blocks.
    for (std::size_t n : lengths) report("complex", "f64", n, time_complex<double>(n));
    for (std::size_t n : lengths) report("complex", "f32", n, time_complex<float>(n));
    for (std::size_t n : lengths) report("r2c", "f64", n, time_real<double>(n));
    for (std::size_t n : lengths) report("r2c", "f32", n, time_real<float>(n));
}
