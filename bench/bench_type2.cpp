// Nanoseconds per transform of plan_transform(Dct2 / Dst2, N) beside FFTW's
// REDFT10 / RODFT10 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place with caller scratch for both.
//
// Usage: bench_type2 [length ...]   (default: the lengths of kLengths)
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "planners.hpp"

namespace {

constexpr std::size_t kLengths[] = {8,    16,   32,   64,   128,  256,   512,   1024,  2048,  4096,
                                    8192, 16384, 32768, 65536, 100, 255, 509, 1000, 4095, 10007};

template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    static Plan plan(int n, double* in, double* out, fftw_r2r_kind kind) {
        return fftw_plan_r2r_1d(n, in, out, kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    static Plan plan(int n, float* in, float* out, fftw_r2r_kind kind) {
        return fftwf_plan_r2r_1d(n, in, out, kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftwf_execute(p); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
};

// Best of five rounds, each repeating `run` for at least 20 ms.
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
void bench(velta::TransformType kind, std::size_t n, const char* precision) {
    const char* name = kind == velta::TransformType::Dct2 ? "DCT-II" : "DST-II";
    auto plan = velta::plan_transform<T>(kind, n, velta::Scaling::None);
    if (!plan) {
        std::printf("%-7s %-6s %6zu  plan failed: %s\n", name, precision, n, plan.error().message().c_str());
        return;
    }
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<T> input(n);
    for (T& x : input) x = static_cast<T>(uniform(generator));
    std::vector<T> output(n);
    std::vector<T> scratch((*plan)->scratch_length());
    const double ours = nanoseconds_per_call([&] {
        if (!(*plan)->execute_out_of_place_with_scratch(input, output, scratch)) std::abort();
    });

    std::vector<T> fftw_in(n);
    std::vector<T> fftw_out(n);
    auto fftw_plan = Fftw<T>::plan(static_cast<int>(n), fftw_in.data(), fftw_out.data(),
                                   kind == velta::TransformType::Dct2 ? FFTW_REDFT10 : FFTW_RODFT10);
    std::copy(input.begin(), input.end(), fftw_in.begin());
    const double theirs = nanoseconds_per_call([&] { Fftw<T>::execute(fftw_plan); });
    Fftw<T>::destroy(fftw_plan);
    std::printf("%-7s %-6s %6zu  %12.1f %12.1f %7.2f\n", name, precision, n, ours, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> lengths(std::begin(kLengths), std::end(kLengths));
    if (argc > 1) {
        lengths.clear();
        for (int i = 1; i < argc; ++i) lengths.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    std::printf("%-7s %-6s %6s  %12s %12s %7s\n", "kind", "type", "N", "velta ns", "FFTW ns", "ratio");
    for (velta::TransformType kind : {velta::TransformType::Dct2, velta::TransformType::Dst2}) {
        for (std::size_t n : lengths) {
            bench<double>(kind, n, "double");
            bench<float>(kind, n, "single");
        }
    }
}
