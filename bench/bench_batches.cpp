// Batches: one call over k blocks of plan_transform(kind, N) (unscaled) beside
// FFTW's plan_many_r2r of the same kind over the same k blocks (FFTW_MEASURE),
// both out of place, velta with caller scratch, in double and single
// precision. Nanoseconds per block (row); the ratios are velta / FFTW and
// f32 / f64 of velta.
//
// Usage: bench_batches [rows x length ...]   e.g. bench_batches 1000x64 100x1024
//        (default: 1000x64 and 100x1024)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.hpp"

namespace {

struct Kind {
    const char* name;
    velta::TransformType type;
    fftw_r2r_kind fftw;
};

constexpr Kind kKinds[] = {
    {"DCT-I", velta::TransformType::Dct1, FFTW_REDFT00},   {"DST-I", velta::TransformType::Dst1, FFTW_RODFT00},
    {"DCT-II", velta::TransformType::Dct2, FFTW_REDFT10},  {"DST-II", velta::TransformType::Dst2, FFTW_RODFT10},
    {"DCT-III", velta::TransformType::Dct3, FFTW_REDFT01}, {"DST-III", velta::TransformType::Dst3, FFTW_RODFT01},
    {"DCT-IV", velta::TransformType::Dct4, FFTW_REDFT11},  {"DST-IV", velta::TransformType::Dst4, FFTW_RODFT11},
};

struct Shape {
    std::size_t rows;
    std::size_t length;
};

// ns per row of velta and of FFTW over `rows` blocks of `kind`, taking turns.
template <class T>
bench::Timing time_batch(const Kind& kind, Shape shape) {
    auto plan = velta::plan_transform<T>(kind.type, shape.length, velta::Scaling::None);
    if (!plan) {
        std::fprintf(stderr, "%s %zu: %s\n", kind.name, shape.length, plan.error().message().c_str());
        std::exit(1);
    }
    const velta::DctExecutor<T>& executor = **plan;
    std::vector<T> source(shape.rows * shape.length);
    std::vector<T> destination(source.size());
    std::vector<T> scratch(executor.scratch_length());
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    auto fftw = bench::Fftw<T>::plan(static_cast<int>(shape.length), static_cast<int>(shape.rows), source.data(),
                                     destination.data(), kind.fftw);
    bench::fill_random<T>(source);
    const auto [velta_us, fftw_us] = bench::best_rounds_us(
        [&] {
            if (!executor.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
        },
        [&] { bench::Fftw<T>::execute(fftw); });
    bench::Fftw<T>::destroy(fftw);
    const double rows = static_cast<double>(shape.rows);
    return {1000 * velta_us / rows, 1000 * fftw_us / rows};
}

std::vector<Shape> shapes_from_arguments(int argc, char** argv) {
    if (argc <= 1) return {{1000, 64}, {100, 1024}};
    std::vector<Shape> shapes;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const std::size_t rows = std::strtoul(argv[i], &end, 10);
        if (*end != 'x') {
            std::fprintf(stderr, "expected rows x length, e.g. 1000x64: %s\n", argv[i]);
            std::exit(2);
        }
        shapes.push_back({rows, std::strtoul(end + 1, nullptr, 10)});
    }
    return shapes;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("| kind | rows x N | f64 velta ns/row | f64 FFTW | f64 ratio | f32 velta ns/row | f32 FFTW | f32 ratio "
                "| velta f32/f64 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Shape shape : shapes_from_arguments(argc, argv)) {
        for (const Kind& kind : kKinds) {
            const bench::Timing twice = time_batch<double>(kind, shape);
            const bench::Timing single = time_batch<float>(kind, shape);
            std::printf("| %s | %zux%zu | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f | %.2f |\n", kind.name, shape.rows,
                        shape.length, twice.velta, twice.fftw, twice.velta / twice.fftw, single.velta, single.fftw,
                        single.velta / single.fftw, single.velta / twice.velta);
            std::fflush(stdout);
        }
    }
    return 0;
}
