// Nanoseconds per transform of plan_transform(Dct2 / Dst2, N) beside FFTW's
// REDFT10 / RODFT10 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place (velta with caller scratch).
//
// Usage: bench_type2 [length ...]   (default: the lengths of kLengths)
#include <cstdio>

#include "harness.hpp"
#include "planners.hpp"

namespace {

constexpr std::size_t kLengths[] = {8,    16,    32,    64,  128, 256, 512, 1000, 1024, 2048,
                                    4095, 4096,  8192,  100, 255, 509, 10007, 16384, 32768, 65536};

template <class T>
bool time_length(velta::TransformType kind, std::size_t n, bench::Timing& timing) {
    auto plan = velta::plan_transform<T>(kind, n, velta::Scaling::None);
    if (!plan) {
        std::printf("| %zu | plan failed: %s | | | | | |\n", n, plan.error().message().c_str());
        return false;
    }
    timing = bench::time_beside_fftw<T>(**plan, 1, kind == velta::TransformType::Dct2 ? FFTW_REDFT10 : FFTW_RODFT10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (velta::TransformType kind : {velta::TransformType::Dct2, velta::TransformType::Dst2}) {
        std::printf("\n%s\n\n", kind == velta::TransformType::Dct2 ? "DCT-II" : "DST-II");
        bench::print_table_header();
        for (std::size_t n : bench::lengths_from_arguments(argc, argv, kLengths)) {
            bench::Timing twice{};
            bench::Timing single{};
            if (time_length<double>(kind, n, twice) && time_length<float>(kind, n, single))
                bench::print_table_row(n, twice, single);
        }
    }
    return 0;
}
