// Microseconds to plan plan_transform(kind, N) beside microseconds to execute
// the plan once (one block, out of place, caller scratch) and FFTW's
// execution of the same transform (FFTW_MEASURE) where FFTW has the kind, in
// double and single precision, with the ratio plan / execute. velta.dct()
// plans anew on every call, so its speed is planning speed.
//
// Plan, execution and FFTW take turns round by round and each keeps its best
// round, so a busy machine slows them alike. Planning reuses the process-wide
// kernel cache, as every plan after the first does.
//
// Usage: bench_planning [--without-fftw] [kind] [length ...]
//   --without-fftw: no FFTW column (FFTW_MEASURE plans some lengths, such
//   as a DCT-I of 2^20, for minutes)
//   kind: dct1 ... dct8, dst1 ... dst8 (default: every kind that plans)
//   lengths: default 64 ... 2^20 (powers of two), 100, 509, 1000, 4095, 10007, 65537
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "harness.hpp"
#include "planners.hpp"

namespace {

using velta::TransformType;

struct Kind {
    const char* name;
    TransformType type;
    std::optional<fftw_r2r_kind> fftw;  // FFTW's transform of the same kind, if it has one
};

const Kind kinds[] = {
    {"dct1", TransformType::Dct1, FFTW_REDFT00}, {"dst1", TransformType::Dst1, FFTW_RODFT00},
    {"dct2", TransformType::Dct2, FFTW_REDFT10}, {"dct3", TransformType::Dct3, FFTW_REDFT01},
    {"dct4", TransformType::Dct4, FFTW_REDFT11}, {"dst2", TransformType::Dst2, FFTW_RODFT10},
    {"dst3", TransformType::Dst3, FFTW_RODFT01}, {"dst4", TransformType::Dst4, FFTW_RODFT11},
    {"dct5", TransformType::Dct5, {}},           {"dst5", TransformType::Dst5, {}},
    {"dct6", TransformType::Dct6, {}},           {"dst6", TransformType::Dst6, {}},
    {"dct7", TransformType::Dct7, {}},           {"dst7", TransformType::Dst7, {}},
    {"dct8", TransformType::Dct8, {}},           {"dst8", TransformType::Dst8, {}},
};

std::vector<std::size_t> default_lengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 64; n <= std::size_t{1} << 20; n *= 2) lengths.push_back(n);
    for (std::size_t n : {100, 509, 1000, 4095, 10007, 65537}) lengths.push_back(n);
    return lengths;
}

bool with_fftw = true;

struct Row {
    double plan;
    double execute;
    double fftw;  // 0 where FFTW has no such transform
};

template <class T>
std::optional<Row> time_kind(const Kind& kind, std::size_t n) {
    auto plan = velta::plan_transform<T>(kind.type, n, velta::Scaling::None);
    if (!plan) return std::nullopt;
    const velta::DctExecutor<T>& executor = **plan;
    std::vector<T> source(n);
    std::vector<T> destination(n);
    std::vector<T> scratch(executor.scratch_length());
    std::vector<T> fftw_in(n);
    std::vector<T> fftw_out(n);
    // FFTW_MEASURE overwrites the arrays while planning, so plan first.
    auto fftw_plan = kind.fftw && with_fftw ? bench::Fftw<T>::plan(static_cast<int>(n), 1, fftw_in.data(), fftw_out.data(), *kind.fftw)
                               : nullptr;
    bench::fill_random<T>(source);
    bench::fill_random<T>(fftw_in);
    auto planning = [&] {
        auto again = velta::plan_transform<T>(kind.type, n, velta::Scaling::None);
        if (!again) std::abort();
    };
    auto execution = [&] {
        if (!executor.execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
    };
    auto fftw = [&] {
        if (fftw_plan) bench::Fftw<T>::execute(fftw_plan);
    };
    const auto [plan_us, execute_us, fftw_us] = bench::best_rounds_us(planning, execution, fftw);
    if (fftw_plan) bench::Fftw<T>::destroy(fftw_plan);
    return Row{plan_us, execute_us, fftw_plan ? fftw_us : 0.0};
}

std::string cells(const std::optional<Row>& row) {
    if (!row) return "- | - | - | -";
    char text[128];
    if (row->fftw > 0)
        std::snprintf(text, sizeof text, "%.2f | %.2f | %.2f | %.2f", row->plan, row->execute, row->plan / row->execute,
                      row->fftw);
    else
        std::snprintf(text, sizeof text, "%.2f | %.2f | %.2f | -", row->plan, row->execute, row->plan / row->execute);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int first_length = 1;
    if (argc > 1 && std::strcmp(argv[1], "--without-fftw") == 0) {
        with_fftw = false;
        first_length = 2;
    }
    const Kind* only = nullptr;
    if (argc > first_length) {
        for (const Kind& kind : kinds)
            if (std::strcmp(argv[first_length], kind.name) == 0) only = &kind;
        if (only) ++first_length;
    }
    std::vector<std::size_t> lengths;
    for (int i = first_length; i < argc; ++i) lengths.push_back(std::strtoul(argv[i], nullptr, 10));
    if (lengths.empty()) lengths = default_lengths();

    for (const Kind& kind : kinds) {
        if (only && only != &kind) continue;
        // Kinds that are not built yet refuse every length.
        if (!velta::plan_transform<double>(kind.type, 64, velta::Scaling::None)) continue;
        std::printf("\n%s, microseconds\n\n", kind.name);
        std::printf("| N | f64 plan | f64 execute | f64 plan/execute | f64 FFTW execute "
                    "| f32 plan | f32 execute | f32 plan/execute | f32 FFTW execute |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|\n");
        for (std::size_t n : lengths) {
            const auto twice = time_kind<double>(kind, n);
            const auto single = time_kind<float>(kind, n);
            std::printf("| %zu | %s | %s |\n", n, cells(twice).c_str(), cells(single).c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
