// Nanoseconds per transform of plan_transform(Dct2 / Dst2, N) beside FFTW's
// REDFT10 / RODFT10 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place (velta with caller scratch).
//
// Usage: bench_type2 [length ...]   (default: the lengths of kLengths)
#include "harness.hpp"

namespace {

constexpr std::size_t kLengths[] = {8,    16,    32,    64,  128, 256, 512, 1000, 1024, 2048,
                                    4095, 4096,  8192,  100, 255, 509, 10007, 16384, 32768, 65536};

}  // namespace

int main(int argc, char** argv) {
    const auto lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    bench::print_planned_table("DCT-II", velta::TransformType::Dct2, FFTW_REDFT10, lengths);
    bench::print_planned_table("DST-II", velta::TransformType::Dst2, FFTW_RODFT10, lengths);
    return 0;
}
