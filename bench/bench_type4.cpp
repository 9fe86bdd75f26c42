// Nanoseconds per transform of plan_transform(Dct4 / Dst4, N) beside FFTW's
// REDFT11 / RODFT11 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place (velta with caller scratch).
//
// Usage: bench_type4 [length ...]   (default: the lengths of kLengths)
#include "harness.hpp"

namespace {

// The kernel lengths, then the powers of two and a few others.
constexpr std::size_t kLengths[] = {2,    3,    4,    5,     6,     7,     8,   9,   10,  11,   12,   13,  14,
                                    16,   17,   18,   19,    20,    22,    23,  24,  26,  27,   28,   29,  30,
                                    32,   64,   128,  256,   512,   1024,  2048, 4096, 8192, 16384, 32768, 65536,
                                    100,  255,  509,  1000,  4095,  10007};

}  // namespace

int main(int argc, char** argv) {
    const auto lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    bench::print_planned_table("DCT-IV", velta::TransformType::Dct4, FFTW_REDFT11, lengths);
    bench::print_planned_table("DST-IV", velta::TransformType::Dst4, FFTW_RODFT11, lengths);
    return 0;
}
