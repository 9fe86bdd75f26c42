// Microseconds per image of the 2-D executor over two unscaled DCT-IIs
// (TwoDims over plan_transform(Dct2, W) and (Dct2, H)) beside FFTW's 2-D
// REDFT10 (plan_r2r_2d, FFTW_MEASURE, out of place), in double and single
// precision. velta runs in place with caller scratch ("caller") and
// allocating its scratch per call ("alloc", as DctPlan2D does); then its
// parts alone: the row pass (H rows of W, out of place), the column pass (W
// rows of H, in place) and the transposer. Interleaved rounds, best of each.
//
// Usage: bench_two_dims [size ...]   (default: the square sizes of kSizes; a
// size WxH, e.g. 1024x512, gives W columns and H rows)
#include <cstring>

#include "harness.hpp"
#include "two_dims.hpp"

namespace {

struct Shape {
    std::size_t width;
    std::size_t height;
};

constexpr Shape kSizes[] = {{256, 256}, {512, 512}, {1000, 1000}, {1024, 1024}, {2048, 2048}, {1024, 768}};

template <class T>
struct Fftw2d;

template <>
struct Fftw2d<double> {
    static fftw_plan plan(Shape s, double* in, double* out) {
        return fftw_plan_r2r_2d(static_cast<int>(s.height), static_cast<int>(s.width), in, out, FFTW_REDFT10,
                                FFTW_REDFT10, FFTW_MEASURE);
    }
};

template <>
struct Fftw2d<float> {
    static fftwf_plan plan(Shape s, float* in, float* out) {
        return fftwf_plan_r2r_2d(static_cast<int>(s.height), static_cast<int>(s.width), in, out, FFTW_REDFT10,
                                 FFTW_REDFT10, FFTW_MEASURE);
    }
};

struct Row {
    double caller, alloc, rows, columns, transpose, fftw;
};

template <class T>
Row time_shape(Shape s) {
    using velta::TransformType;
    auto rows = velta::plan_transform<T>(TransformType::Dct2, s.width, velta::Scaling::None);
    auto columns = velta::plan_transform<T>(TransformType::Dct2, s.height, velta::Scaling::None);
    if (!rows || !columns) std::abort();
    auto two_dims = velta::TwoDims<T>::create(*rows, *columns);
    if (!two_dims) std::abort();
    const auto& executor = **two_dims;
    const auto& row_pass = **rows;
    const auto& column_pass = **columns;
    const std::size_t image = s.width * s.height;
    std::vector<T> source(image), destination(image), data(image), scratch(executor.scratch_length());
    auto plan = Fftw2d<T>::plan(s, source.data(), destination.data());
    bench::fill_random<T>(source);
    // Repeated in place, random values would grow into infinities; zeros cost the same arithmetic.
    const velta::Transposer<T> transposer(static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(s.height));
    const auto best = bench::best_rounds_us(
        [&] {
            if (!executor.execute_with_scratch(data, scratch)) std::abort();
        },
        [&] {
            if (!executor.execute(data)) std::abort();
        },
        [&] {
            if (!row_pass.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
        },
        [&] {
            if (!column_pass.execute_with_scratch(data, scratch)) std::abort();
        },
        [&] { transposer.transpose(source, destination); }, [&] { bench::Fftw<T>::execute(plan); });
    bench::Fftw<T>::destroy(plan);
    return {best[0], best[1], best[2], best[3], best[4], best[5]};
}

std::vector<Shape> shapes_from_arguments(int argc, char** argv) {
    if (argc <= 1) return {std::begin(kSizes), std::end(kSizes)};
    std::vector<Shape> shapes;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const std::size_t width = std::strtoul(argv[i], &end, 10);
        const std::size_t height = *end == 'x' ? std::strtoul(end + 1, nullptr, 10) : width;
        shapes.push_back({width, height});
    }
    return shapes;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("DCT-II 2-D, microseconds per image\n\n");
    std::printf("| W x H | dtype | velta caller | velta alloc | rows | columns | transpose | FFTW | caller/FFTW "
                "| f32/f64 caller |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Shape s : shapes_from_arguments(argc, argv)) {
        const Row twice = time_shape<double>(s);
        const Row single = time_shape<float>(s);
        auto print = [s](const char* name, const Row& row, double f32_over_f64) {
            std::printf("| %zux%zu | %s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | ", s.width, s.height, name,
                        row.caller, row.alloc, row.rows, row.columns, row.transpose, row.fftw, row.caller / row.fftw);
            if (f32_over_f64 > 0)
                std::printf("%.2f |\n", f32_over_f64);
            else
                std::printf("- |\n");
        };
        print("f64", twice, 0);
        print("f32", single, single.caller / twice.caller);
        std::fflush(stdout);
    }
    return 0;
}
