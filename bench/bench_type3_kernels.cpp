// Nanoseconds per block of each cached DCT-III and DST-III kernel beside
// FFTW's REDFT01 / RODFT01 (the same unscaled transforms up to a factor 2) of
// the same length, planned with FFTW_MEASURE over the same batch, in double
// and single precision.
//
// Usage: bench_type3_kernels [length ...]   (default: every cached length)
#include "harness.hpp"
#include "kernels/dct3_cache.hpp"

namespace {

constexpr std::size_t kDct3Lengths[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 18, 20, 21, 24, 26, 28, 30, 32, 35, 36, 64};
constexpr std::size_t kDst3Lengths[] = {2, 3, 4, 5, 8, 16};

}  // namespace

int main(int argc, char** argv) {
    bench::print_kernel_table(
        "DCT-III kernels", []<class T>(std::size_t n, T) { return velta::cached_dct3_kernel<T>(n); }, FFTW_REDFT01,
        bench::lengths_from_arguments(argc, argv, kDct3Lengths));
    bench::print_kernel_table(
        "DST-III kernels", []<class T>(std::size_t n, T) { return velta::cached_dst3_kernel<T>(n); }, FFTW_RODFT01,
        bench::lengths_from_arguments(argc, argv, kDst3Lengths));
    return 0;
}
