// Nanoseconds per block of each DST-II kernel beside FFTW's RODFT10 (the same
// unscaled DST-II up to a factor 2) of the same length, planned with
// FFTW_MEASURE over the same batch, in double and single precision.
//
// Usage: bench_dst2_kernels [length ...]   (default: every DST-II kernel length)
#include <cstdio>

#include "harness.hpp"
#include "kernels/dst2.hpp"

namespace {

constexpr std::size_t kLengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 16};

// Enough blocks that a batch spans about 16 KiB of samples: in cache, many blocks per call.
constexpr std::size_t kBatchSamples = 2048;

template <class T>
bench::Timing time_length(std::size_t n) {
    const auto kernel = velta::make_dst2_kernel<T>(n);
    if (!kernel) {
        std::fprintf(stderr, "cannot build the %zu-point kernel\n", n);
        std::exit(1);
    }
    return bench::time_beside_fftw<T>(**kernel, std::max<std::size_t>(1, kBatchSamples / n), FFTW_RODFT10);
}

}  // namespace

int main(int argc, char** argv) {
    bench::print_table_header();
    for (std::size_t n : bench::lengths_from_arguments(argc, argv, kLengths)) {
        if (!velta::is_dst2_kernel_length(n)) {
            std::printf("| %zu | no kernel | | | | | |\n", n);
            continue;
        }
        bench::print_table_row(n, time_length<double>(n), time_length<float>(n));
    }
    return 0;
}
