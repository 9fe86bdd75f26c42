// Nanoseconds per block of each DST-II kernel beside FFTW's RODFT10 (the same
// unscaled DST-II up to a factor 2) of the same length, planned with
// FFTW_MEASURE over the same batch, in double and single precision.
//
// Usage: bench_dst2_kernels [length ...]   (default: every DST-II kernel length)
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "kernels/dst2.hpp"

namespace {

constexpr std::size_t kLengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 16};

// Enough blocks that a batch spans about 16 KiB of samples: in cache, many blocks per call.
constexpr std::size_t kBatchSamples = 2048;

template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    static Plan plan(int n, int howmany, double* in, double* out) {
        const fftw_r2r_kind kind = FFTW_RODFT10;
        return fftw_plan_many_r2r(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    static Plan plan(int n, int howmany, float* in, float* out) {
        const fftw_r2r_kind kind = FFTW_RODFT10;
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

struct Timing {
    double velta;
    double fftw;
};

template <class T>
Timing time_length(std::size_t n) {
    const auto kernel = velta::make_dst2_kernel<T>(n);
    if (!kernel) {
        std::fprintf(stderr, "cannot build the %zu-point kernel\n", n);
        std::exit(1);
    }
    const std::size_t blocks = std::max<std::size_t>(1, kBatchSamples / n);
    std::vector<T> source(blocks * n);
    std::vector<T> destination(blocks * n);
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    auto plan = Fftw<T>::plan(static_cast<int>(n), static_cast<int>(blocks), source.data(), destination.data());
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (T& v : source) v = static_cast<T>(uniform(engine));
    const auto& executor = **kernel;
    Timing timing{};
    timing.velta = nanoseconds_per_call([&] { (void)executor.execute_out_of_place(source, destination); }) / blocks;
    timing.fftw = nanoseconds_per_call([&] { Fftw<T>::execute(plan); }) / blocks;
    Fftw<T>::destroy(plan);
    return timing;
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
        if (!velta::is_dst2_kernel_length(n)) {
            std::printf("| %zu | no kernel | | | | | |\n", n);
            continue;
        }
        const Timing twice = time_length<double>(n);
        const Timing single = time_length<float>(n);
        std::printf("| %zu | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f |\n", n, twice.velta, twice.fftw,
                    twice.velta / twice.fftw, single.velta, single.fftw, single.velta / single.fftw);
        std::fflush(stdout);
    }
    return 0;
}
