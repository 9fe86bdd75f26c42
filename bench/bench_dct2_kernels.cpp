// Nanoseconds per block of each cached DCT-II kernel beside FFTW's REDFT10
// (the same unscaled DCT-II up to a factor 2) of the same length, planned with
// FFTW_MEASURE over the same batch, in double and single precision.
//
// Usage: bench_dct2_kernels [length ...]   (default: every cached length)
#include "harness.hpp"
#include "kernels/dct2_cache.hpp"

namespace {

// The 43 cached DCT-II lengths.
constexpr std::size_t kLengths[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  17,  18,  19,  20, 21, 22, 23,
                                    24, 25, 26, 27, 29, 30, 31, 32, 35, 36, 37, 42, 48, 49, 64, 81, 128, 216, 243, 256, 512};

}  // namespace

int main(int argc, char** argv) {
    bench::print_kernel_table(
        "DCT-II kernels", []<class T>(std::size_t n, T) { return velta::cached_dct2_kernel<T>(n); }, FFTW_REDFT10,
        bench::lengths_from_arguments(argc, argv, kLengths));
    return 0;
}
