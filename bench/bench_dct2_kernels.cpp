// Nanoseconds per block of each cached DCT-II kernel beside FFTW's REDFT10
// (the same unscaled DCT-II up to a factor 2) of the same length, planned with
// FFTW_MEASURE over the same batch, in double and single precision.
//
// Usage: bench_dct2_kernels [length ...]   (default: every length in kLengths)
// To cover more kernels, add their lengths to kLengths; lengths without a
// cached kernel are reported and skipped.
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kernels/dct2_cache.hpp"

namespace {

// The 43 cached DCT-II lengths.
constexpr std::size_t kLengths[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  17,  18,  19,  20, 21, 22, 23,
                                    24, 25, 26, 27, 29, 30, 31, 32, 35, 36, 37, 42, 48, 49, 64, 81, 128, 216, 243, 256, 512};

// Enough blocks that a batch spans about 16 KiB of samples: in cache, many blocks per call.
constexpr std::size_t kBatchSamples = 2048;

// FFTW's plan and execute for one precision.
template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    static Plan plan(int n, int howmany, double* in, double* out) {
        const fftw_r2r_kind kind = FFTW_REDFT10;
        return fftw_plan_many_r2r(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    static Plan plan(int n, int howmany, float* in, float* out) {
        const fftw_r2r_kind kind = FFTW_REDFT10;
        return fftwf_plan_many_r2r(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftwf_execute(p); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
};

// Best of several timed rounds, each repeating `run` for at least 20 ms.
template <class Run>
double nanoseconds_per_call(Run&& run) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        std::size_t calls = 0;
        const auto start = Clock::now();
        auto now = start;
        do {
            for (int i = 0; i < 16; ++i) run();
            calls += 16;
            now = Clock::now();
        } while (now - start < std::chrono::milliseconds(20));
        best = std::min(best, std::chrono::duration<double, std::nano>(now - start).count() / calls);
    }
    return best;
}

template <class T>
void fill_random(std::vector<T>& data) {
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (T& v : data) v = static_cast<T>(uniform(engine));
}

struct Timing {
    double velta;
    double fftw;
};

// ns per block of the kernel and of FFTW, or nothing when n has no kernel.
template <class T>
bool time_length(std::size_t n, Timing& timing) {
    auto kernel = velta::cached_dct2_kernel<T>(n);
    if (!kernel || !*kernel) return false;
    const std::size_t blocks = std::max<std::size_t>(1, kBatchSamples / n);
    // Both sides run out of place from one source batch into one destination batch.
    std::vector<T> source(blocks * n);
    std::vector<T> destination(blocks * n);
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    auto plan = Fftw<T>::plan(static_cast<int>(n), static_cast<int>(blocks), source.data(), destination.data());
    fill_random(source);
    const auto& executor = **kernel;
    timing.velta = nanoseconds_per_call([&] { (void)executor.execute_out_of_place(source, destination); }) / blocks;
    timing.fftw = nanoseconds_per_call([&] { Fftw<T>::execute(plan); }) / blocks;
    Fftw<T>::destroy(plan);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> lengths(std::begin(kLengths), std::end(kLengths));
    if (argc > 1) {
        lengths.clear();
        for (int i = 1; i < argc; ++i) lengths.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    std::printf("| N | f64 velta ns | f64 FFTW ns | f64 ratio | f32 velta ns | f32 FFTW ns | f32 ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (std::size_t n : lengths) {
        Timing twice{};
        Timing single{};
        if (!time_length<double>(n, twice) || !time_length<float>(n, single)) {
            std::printf("| %zu | no kernel | | | | | |\n", n);
            continue;
        }
        std::printf("| %zu | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f |\n", n, twice.velta, twice.fftw,
                    twice.velta / twice.fftw, single.velta, single.fftw, single.velta / single.fftw);
        std::fflush(stdout);
    }
    return 0;
}
