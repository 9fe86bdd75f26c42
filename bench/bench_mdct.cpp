// Nanoseconds per frame of the MDCT (2N samples to N coefficients) and the
// IMDCT (N coefficients to 2N samples), one frame per call with caller
// scratch, beside our own DCT-IV of N and beside an MDCT and an IMDCT built
// here from FFTW's REDFT11 of N (FFTW_MEASURE) with the fold and its
// transpose, in double and single precision. The FFTW-based pair is checked
// against ours before it is timed.
//
// Usage: bench_mdct [N ...]   (default: 64 ... 8192 and the audio frames 480, 960, 1920)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "harness.hpp"
#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "planners.hpp"

namespace {

constexpr std::size_t kLengths[] = {64, 128, 256, 512, 1024, 2048, 4096, 8192, 480, 960, 1920};

// The MDCT's fold of 2N samples into N values, halved: REDFT11 is twice the DCT-IV.
template <class T>
void fold(const T* x, T* u, std::size_t n) {
    const std::size_t h = n / 2;
    for (std::size_t k = 0; k < h; ++k) u[k] = T(-0.5) * (x[3 * h - 1 - k] + x[3 * h + k]);
    for (std::size_t k = 0; k < h; ++k) u[h + k] = T(0.5) * (x[k] - x[n - 1 - k]);
}

// The transpose of the fold, halved as well: the IMDCT is the DCT-IV unfolded.
template <class T>
void unfold(const T* u, T* y, std::size_t n) {
    const std::size_t h = n / 2;
    for (std::size_t k = 0; k < h; ++k) {
        const T head = T(-0.5) * u[k];
        const T tail = T(0.5) * u[h + k];
        y[3 * h - 1 - k] = head;
        y[3 * h + k] = head;
        y[k] = tail;
        y[n - 1 - k] = -tail;
    }
}

template <class T>
double largest_relative_difference(const std::vector<T>& a, const std::vector<T>& b) {
    double difference = 0;
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = std::max(difference, std::abs(static_cast<double>(a[i]) - static_cast<double>(b[i])));
        largest = std::max(largest, std::abs(static_cast<double>(b[i])));
    }
    return difference / largest;
}

struct Row {
    double mdct;
    double imdct;
    double dct4;
    double fftw_mdct;
    double fftw_imdct;
};

template <class T>
std::optional<Row> time_length(std::size_t n) {
    using bench::nanoseconds_per_call;
    using Fftw = bench::Fftw<T>;
    auto mdct = velta::Mdct<T>::create(n);
    auto imdct = velta::Imdct<T>::create(n);
    auto dct4 = velta::plan_dct4<T>(n);
    for (const auto* planned : {&mdct, &imdct, &dct4}) {
        if (!*planned) {
            std::printf("| %zu | plan failed: %s |\n", n, planned->error().message().c_str());
            return std::nullopt;
        }
    }
    std::vector<T> samples(2 * n), coefficients(n), folded(n), fftw_coefficients(n);
    std::vector<T> coefficients_in(n), samples_out(2 * n), transformed(n), fftw_samples(2 * n);
    std::vector<T> scratch(std::max({(*mdct)->scratch_length(), (*imdct)->scratch_length(), (*dct4)->scratch_length()}));
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    const int length = static_cast<int>(n);
    auto forward = Fftw::plan(length, 1, folded.data(), fftw_coefficients.data(), FFTW_REDFT11);
    auto inverse = Fftw::plan(length, 1, coefficients_in.data(), transformed.data(), FFTW_REDFT11);
    bench::fill_random<T>(samples);
    bench::fill_random<T>(coefficients_in);

    auto run_mdct = [&] {
        if (!(*mdct)->execute_out_of_place_with_scratch(samples, coefficients, scratch)) std::abort();
    };
    auto run_imdct = [&] {
        if (!(*imdct)->execute_out_of_place_with_scratch(coefficients_in, samples_out, scratch)) std::abort();
    };
    auto run_dct4 = [&] {
        if (!(*dct4)->execute_out_of_place_with_scratch(folded, coefficients, scratch)) std::abort();
    };
    auto run_fftw_mdct = [&] {
        fold(samples.data(), folded.data(), n);
        Fftw::execute(forward);
    };
    auto run_fftw_imdct = [&] {
        Fftw::execute(inverse);
        unfold(transformed.data(), fftw_samples.data(), n);
    };

    run_mdct();
    run_fftw_mdct();
    run_imdct();
    run_fftw_imdct();
    const double tolerance = sizeof(T) == 4 ? 1e-4 : 1e-10;
    if (largest_relative_difference(fftw_coefficients, coefficients) > tolerance ||
        largest_relative_difference(fftw_samples, samples_out) > tolerance) {
        std::printf("| %zu | the FFTW-based MDCT or IMDCT disagrees with ours |\n", n);
        std::abort();
    }

    Row row{};
    row.mdct = nanoseconds_per_call(run_mdct);
    row.imdct = nanoseconds_per_call(run_imdct);
    row.dct4 = nanoseconds_per_call(run_dct4);
    row.fftw_mdct = nanoseconds_per_call(run_fftw_mdct);
    row.fftw_imdct = nanoseconds_per_call(run_fftw_imdct);
    Fftw::destroy(forward);
    Fftw::destroy(inverse);
    return row;
}

template <class T>
void print_table(const char* title, std::span<const std::size_t> lengths) {
    std::printf("\n%s, ns per frame of N coefficients\n\n", title);
    std::printf("| N | MDCT | IMDCT | DCT-IV | FFTW MDCT | FFTW IMDCT | MDCT / DCT-IV | IMDCT / DCT-IV |"
                " MDCT / FFTW | IMDCT / FFTW |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t n : lengths) {
        const auto row = time_length<T>(n);
        if (!row) continue;
        std::printf("| %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.2f | %.2f |\n", n, row->mdct,
                    row->imdct, row->dct4, row->fftw_mdct, row->fftw_imdct, row->mdct / row->dct4,
                    row->imdct / row->dct4, row->mdct / row->fftw_mdct, row->imdct / row->fftw_imdct);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    print_table<double>("Double precision", lengths);
    print_table<float>("Single precision", lengths);
    return 0;
}
