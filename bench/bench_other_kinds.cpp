// Nanoseconds per transform, one block per call, out of place (velta with
// caller scratch), in double and single precision:
// - the DCT-I and DST-I of plan_transform beside FFTW's REDFT00 / RODFT00 (the
//   same unscaled DCT-I; twice our DST-I), planned with FFTW_MEASURE;
// - the DCTs and DSTs of types V to VIII, which FFTW does not have, beside our
//   own DCT-II of the same length.
//
// Usage: bench_other_kinds [length ...]   (default: the lengths of kLengths)
#include <cstdio>
#include <vector>

#include "harness.hpp"
#include "planners.hpp"

namespace {

using velta::TransformType;

constexpr std::size_t kLengths[] = {8,    16,   32,   64,    128,   256,   512, 1024, 2048, 4096, 8192,
                                    16384, 32768, 65536, 100, 255, 509, 1000, 4095};

// ns per block of one executor over one block, out of place with caller scratch.
template <class T>
double time_executor(const velta::DctExecutor<T>& executor) {
    const std::size_t n = executor.length();
    std::vector<T> source(n);
    std::vector<T> destination(n);
    std::vector<T> scratch(executor.scratch_length());
    bench::fill_random<T>(source);
    return bench::nanoseconds_per_call([&] {
        if (!executor.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
    });
}

constexpr TransformType kTypes5To8[] = {TransformType::Dct5, TransformType::Dst5, TransformType::Dct6,
                                        TransformType::Dst6, TransformType::Dct7, TransformType::Dst7,
                                        TransformType::Dct8, TransformType::Dst8};

template <class T>
void beside_dct2(std::span<const std::size_t> lengths) {
    std::printf("\nTypes V to VIII beside our DCT-II, %s: ns per transform (ratio to the DCT-II)\n\n",
                sizeof(T) == 8 ? "double" : "single");
    std::printf("| N | DCT-II | DCT-V | DST-V | DCT-VI | DST-VI | DCT-VII | DST-VII | DCT-VIII | DST-VIII |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t n : lengths) {
        const double dct2 = time_executor<T>(*bench::unscaled_plan<T>(TransformType::Dct2, n));
        std::printf("| %zu | %.1f |", n, dct2);
        for (TransformType kind : kTypes5To8) {
            const double ns = time_executor<T>(*bench::unscaled_plan<T>(kind, n));
            std::printf(" %.1f (%.2f) |", ns, ns / dct2);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::size_t> lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    bench::print_planned_table("DCT-I beside FFTW REDFT00", TransformType::Dct1, FFTW_REDFT00, lengths);
    bench::print_planned_table("DST-I beside FFTW RODFT00", TransformType::Dst1, FFTW_RODFT00, lengths);
    beside_dct2<double>(lengths);
    beside_dct2<float>(lengths);
    return 0;
}
