// Nanoseconds per transform of plan_transform(Dct4 / Dst4, N) beside FFTW's
// REDFT11 / RODFT11 (the same unscaled transforms up to a factor 2) of the same
// length, planned with FFTW_MEASURE, in double and single precision, one block
// per call, out of place (velta with caller scratch).
//
// Then the DST-IV beside the DCT-IV of the same length and FFTW's two, the
// four taking turns in every round: one block per call at each length, and
// one call over the batches of kBatches (plan_many_r2r for FFTW).
//
// Usage: bench_type4 [length ...]   (default: the lengths of kLengths)
#include "harness.hpp"

namespace {

// The kernel lengths, then the powers of two and a few others.
constexpr std::size_t kLengths[] = {2,    3,    4,    5,     6,     7,     8,   9,   10,  11,   12,   13,  14,
                                    16,   17,   18,   19,    20,    22,    23,  24,  26,  27,   28,   29,  30,
                                    32,   64,   128,  256,   512,   1024,  2048, 4096, 8192, 16384, 32768, 65536,
                                    100,  255,  509,  1000,  4095,  10007};

struct Batch {
    std::size_t blocks;
    std::size_t n;
};

constexpr Batch kBatches[] = {{1000, 64}, {100, 1024}};

struct SideBySide {
    double dct4, dst4, redft11, rodft11;
};

// ns per block of the four over the same `blocks` blocks of N, out of place.
template <class T>
SideBySide time_side_by_side(std::size_t n, std::size_t blocks) {
    using velta::Scaling;
    using velta::TransformType;
    auto dct4 = velta::plan_transform<T>(TransformType::Dct4, n, Scaling::None);
    auto dst4 = velta::plan_transform<T>(TransformType::Dst4, n, Scaling::None);
    if (!dct4 || !dst4) std::abort();
    std::vector<T> source(blocks * n);
    std::vector<T> destination(blocks * n);
    std::vector<T> scratch(std::max((*dct4)->scratch_length(), (*dst4)->scratch_length()));
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    const int length = static_cast<int>(n);
    const int count = static_cast<int>(blocks);
    auto redft11 = bench::Fftw<T>::plan(length, count, source.data(), destination.data(), FFTW_REDFT11);
    auto rodft11 = bench::Fftw<T>::plan(length, count, source.data(), destination.data(), FFTW_RODFT11);
    bench::fill_random<T>(source);
    auto velta_run = [&](const velta::DctExecutor<T>& executor) {
        return [&] {
            if (!executor.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
        };
    };
    const auto us = bench::best_rounds_us(velta_run(**dct4), velta_run(**dst4),
                                          [&] { bench::Fftw<T>::execute(redft11); },
                                          [&] { bench::Fftw<T>::execute(rodft11); });
    bench::Fftw<T>::destroy(redft11);
    bench::Fftw<T>::destroy(rodft11);
    const double per_block = 1e3 / static_cast<double>(blocks);
    return {us[0] * per_block, us[1] * per_block, us[2] * per_block, us[3] * per_block};
}

void print_side_by_side(std::span<const std::size_t> lengths) {
    std::printf("\nDST-IV beside DCT-IV, ns per block (blocks x N in one call)\n\n");
    std::printf("| blocks x N | dtype | DCT-IV | DST-IV | DST/DCT | FFTW REDFT11 | FFTW RODFT11 | DST/RODFT11 |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto row = [](std::size_t blocks, std::size_t n) {
        const SideBySide twice = time_side_by_side<double>(n, blocks);
        const SideBySide single = time_side_by_side<float>(n, blocks);
        for (const auto& [name, t] : {std::pair{"f64", twice}, std::pair{"f32", single}})
            std::printf("| %zu x %zu | %s | %.1f | %.1f | %.3f | %.1f | %.1f | %.2f |\n", blocks, n, name, t.dct4,
                        t.dst4, t.dst4 / t.dct4, t.redft11, t.rodft11, t.dst4 / t.rodft11);
        std::fflush(stdout);
    };
    for (std::size_t n : lengths) row(1, n);
    for (const Batch batch : kBatches) row(batch.blocks, batch.n);
}

}  // namespace

int main(int argc, char** argv) {
    const auto lengths = bench::lengths_from_arguments(argc, argv, kLengths);
    bench::print_planned_table("DCT-IV", velta::TransformType::Dct4, FFTW_REDFT11, lengths);
    bench::print_planned_table("DST-IV", velta::TransformType::Dst4, FFTW_RODFT11, lengths);
    print_side_by_side(lengths);
    return 0;
}
