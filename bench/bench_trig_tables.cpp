// Microseconds to fill the trig tables the planners of a length N build, by
// the table generator and by one call of sincospi per entry (what a table
// whose fractions the generator cannot take costs), in both precisions:
//   radix 2:        sincospi(-(2j+1)/(4N)), j < N/2, denominator 8N (DCT-IV)
//   quarter sample: sincospi(-k/(2N)), k < N, denominator 4N (FFT-based executors)
// Each table is built, then the calls, round by round, each keeping its best.
//
// Usage: bench_trig_tables [N ...]   (default: 64, 100, 1000, 4096, 65536, 3*2^18, 2^19, 2^20, 3*2^20)
#include <cstdio>
#include <cstdint>
#include <vector>

#include "harness.hpp"
#include "trig_table.hpp"
#include "trigonometry.hpp"

namespace {

volatile double sink = 0;

struct Shape {
    const char* name;
    std::size_t entries_per_n_times_2;  // entries = N * this / 2
    velta::FractionSequence (*fractions)(std::uint64_t n);
};

const Shape shapes[] = {
    {"radix 2", 1, [](std::uint64_t n) { return velta::FractionSequence{-4, -2, 8 * n}; }},
    {"quarter sample", 2, [](std::uint64_t n) { return velta::FractionSequence{-2, 0, 4 * n}; }},
};

template <class T>
void time_shape(const Shape& shape, std::size_t n, double& table_us, double& calls_us) {
    const std::size_t count = n * shape.entries_per_n_times_2 / 2;
    const velta::FractionSequence f = shape.fractions(n);
    std::vector<velta::SinCos<T>> values(count);
    auto table = [&] {
        velta::sincospi_table<T>(count, f, [&](std::size_t j, velta::SinCos<T> v) { values[j] = v; });
        sink = sink + static_cast<double>(values[count / 2].sin);
    };
    auto calls = [&] {
        for (std::size_t j = 0; j < count; ++j) {
            const double numerator = static_cast<double>(f.step) * static_cast<double>(j) + static_cast<double>(f.offset);
            values[j] = velta::sincospi(static_cast<T>(numerator / static_cast<double>(f.denominator)));
        }
        sink = sink + static_cast<double>(values[count / 2].sin);
    };
    const auto [t, c] = bench::best_rounds_us(table, calls);
    table_us = t;
    calls_us = c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t defaults[] = {64, 100, 1000, 4096, 65536, 3 << 18, 1 << 19, 1 << 20, 3 << 20};
    const std::vector<std::size_t> lengths = bench::lengths_from_arguments(argc, argv, defaults);
    std::printf("| N | table | denominator | entries | f64 table us | f64 calls us | f64 ns/entry "
                "| f32 table us | f32 calls us | f32 ns/entry |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::size_t n : lengths) {
        for (const Shape& shape : shapes) {
            double twice_table, twice_calls, single_table, single_calls;
            time_shape<double>(shape, n, twice_table, twice_calls);
            time_shape<float>(shape, n, single_table, single_calls);
            const std::size_t count = n * shape.entries_per_n_times_2 / 2;
            std::printf("| %zu | %s | %llu | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", n, shape.name,
                        static_cast<unsigned long long>(shape.fractions(n).denominator), count, twice_table, twice_calls,
                        1000.0 * twice_table / static_cast<double>(count), single_table, single_calls,
                        1000.0 * single_table / static_cast<double>(count));
            std::fflush(stdout);
        }
    }
    return 0;
}
