// Nanoseconds per block of each cached DCT-II kernel beside FFTW's REDFT10
// (the same unscaled DCT-II up to a factor 2) of the same length, planned with
// FFTW_MEASURE over the same batch, in double and single precision.
//
// Usage: bench_dct2_kernels [length ...]   (default: every cached length)
#include <cstdio>

#include "harness.hpp"
#include "kernels/dct2_cache.hpp"

namespace {

// The 43 cached DCT-II lengths.
constexpr std::size_t kLengths[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  17,  18,  19,  20, 21, 22, 23,
                                    24, 25, 26, 27, 29, 30, 31, 32, 35, 36, 37, 42, 48, 49, 64, 81, 128, 216, 243, 256, 512};

// Enough blocks that a batch spans about 16 KiB of samples: in cache, many blocks per call.
constexpr std::size_t kBatchSamples = 2048;

template <class T>
bool time_length(std::size_t n, bench::Timing& timing) {
    auto kernel = velta::cached_dct2_kernel<T>(n);
    if (!kernel || !*kernel) return false;
    timing = bench::time_beside_fftw<T>(**kernel, std::max<std::size_t>(1, kBatchSamples / n), FFTW_REDFT10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::print_table_header();
    for (std::size_t n : bench::lengths_from_arguments(argc, argv, kLengths)) {
        bench::Timing twice{};
        bench::Timing single{};
        if (!time_length<double>(n, twice) || !time_length<float>(n, single)) {
            std::printf("| %zu | no kernel | | | | | |\n", n);
            continue;
        }
        bench::print_table_row(n, twice, single);
    }
    return 0;
}
