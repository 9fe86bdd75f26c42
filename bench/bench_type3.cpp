// Nanoseconds per transform of plan_transform(Dct3 / Dst3, N) beside FFTW's
// REDFT01 / RODFT01 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place (velta with caller scratch).
//
// Usage: bench_type3 [length ...]   (default: the lengths of kLengths)
#include "harness.hpp"

namespace {

// Powers of two, the odd-radix lengths 45, 105, 255, 315, 1000 and 4095, and others.
constexpr std::size_t kLengths[] = {8,     16,    32,  64,  128, 256, 512, 1024, 2048, 4096, 8192, 16384,
                                    32768, 65536, 45, 105, 255, 315, 1000, 4095, 100, 509, 10007};

}  // namespace

int main(int argc, char** argv) {
    const auto lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    bench::print_planned_table("DCT-III", velta::TransformType::Dct3, FFTW_REDFT01, lengths);
    bench::print_planned_table("DST-III", velta::TransformType::Dst3, FFTW_RODFT01, lengths);
    return 0;
}
