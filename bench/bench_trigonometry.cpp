// Nanoseconds per call of the trigonometry of pi*x
// beside the plain libm evaluation std::sin(pi*x) / std::cos(pi*x) / std::tan(pi*x)
// (which is not correctly rounded), so the cost of building twiddle tables is known.
// Two argument sets: table arguments -(2j+1)/(4N) and -j/(2N) of a length N, and
// uniform random arguments in [-1, 1]. The share of double-precision arguments that
// needed the accurate path is printed beside each function.
//
// Usage: bench_trigonometry [N]   (default N = 4096)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "trig/paths.hpp"
#include "trigonometry.hpp"

namespace {

// Each timed pass adds its sum into one of these volatile sinks, so the compiler cannot drop the
// calls whose results would otherwise go unused.
volatile double g_sink_double = 0;
volatile float g_sink_float = 0;

// The best of several timed passes over the arguments, in ns per call.
template <class T, class F>
double time_per_call(const std::vector<T>& args, F f) {
    using Clock = std::chrono::steady_clock;
    // Starts far above any real timing, so the first pass always sets the best.
    double best = 1e300;
    const int passes = 7;
    // Repeats the argument set until a pass makes about 400000 calls: with N = 4096 the table set
    // holds 8192 arguments, so repeat = 400000 / 8192 = 48 and a pass makes 393216 calls; sets
    // larger than 400000 run once.
    const std::size_t repeat = std::max<std::size_t>(1, 400000 / args.size());
    for (int pass = 0; pass < passes; ++pass) {
        T sum = 0;
        const auto start = Clock::now();
        for (std::size_t r = 0; r < repeat; ++r) {
            // Summing every result keeps each call live and gives the sink something that depends
            // on all of them.
            for (const T x : args) sum += f(x);
        }
        const auto stop = Clock::now();
        if constexpr (sizeof(T) == sizeof(double)) {
            g_sink_double = g_sink_double + sum;
        } else {
            g_sink_float = g_sink_float + sum;
        }
        // Divides by every call of the pass, repeats included, so results are per call whatever
        // the set size.
        const double ns = std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(repeat * args.size());
        best = std::min(best, ns);
    }
    return best;
}

// Percentage of the double arguments for which `path` reports the accurate path; main always
// passes 2N ≥ 2 arguments, so the division is never by zero.
template <class PathOf>
double accurate_share(const std::vector<double>& args, PathOf path) {
    std::size_t accurate = 0;
    // The comparison adds 1 for each accurate argument and 0 otherwise.
    for (const double x : args) accurate += path(x) == velta::trig::Path::Accurate;
    return 100.0 * static_cast<double>(accurate) / static_cast<double>(args.size());
}

void run_double(const char* label, const std::vector<double>& args) {
    constexpr double PI = std::numbers::pi;
    std::printf("\n%s: %zu double arguments\n", label, args.size());
    std::printf("  %-12s %10s %12s %22s %10s\n", "function", "ns/call", "accurate %", "libm equivalent", "ns/call");
    auto row = [&](const char* name, double ns, double share, const char* libm_name, double libm_ns) {
        std::printf("  %-12s %10.1f %12.2f %22s %10.1f\n", name, ns, share, libm_name, libm_ns);
    };
    // sincospi is timed as sin + cos so that both of its outputs are used, and the libm side sums
    // the same two values.
    row("sincospi", time_per_call(args, [](double x) { const auto r = velta::sincospi(x); return r.sin + r.cos; }),
        accurate_share(args, velta::trig::sincospi_path), "sin(pi x) + cos(pi x)",
        time_per_call(args, [](double x) { return std::sin(PI * x) + std::cos(PI * x); }));
    row("cospi", time_per_call(args, [](double x) { return velta::cospi(x); }), accurate_share(args, velta::trig::cospi_path), "cos(pi x)",
        time_per_call(args, [](double x) { return std::cos(PI * x); }));
    row("sinpi", time_per_call(args, [](double x) { return velta::sinpi(x); }), accurate_share(args, velta::trig::sinpi_path), "sin(pi x)",
        time_per_call(args, [](double x) { return std::sin(PI * x); }));
    row("tanpi", time_per_call(args, [](double x) { return velta::tanpi(x); }), accurate_share(args, velta::trig::tanpi_path), "tan(pi x)",
        time_per_call(args, [](double x) { return std::tan(PI * x); }));
}

// The float table keeps the accurate-share column blank, so its columns line up with the double
// table's.
void run_float(const char* label, const std::vector<float>& args) {
    constexpr float PI = std::numbers::pi_v<float>;
    std::printf("\n%s: %zu float arguments\n", label, args.size());
    std::printf("  %-12s %10s %12s %22s %10s\n", "function", "ns/call", "", "libm equivalent", "ns/call");
    auto row = [&](const char* name, double ns, const char* libm_name, double libm_ns) {
        std::printf("  %-12s %10.1f %12s %22s %10.1f\n", name, ns, "", libm_name, libm_ns);
    };
    row("sincospi", time_per_call(args, [](float x) { const auto r = velta::sincospi(x); return r.sin + r.cos; }), "sinf(pi x) + cosf(pi x)",
        time_per_call(args, [](float x) { return std::sin(PI * x) + std::cos(PI * x); }));
    row("cospi", time_per_call(args, [](float x) { return velta::cospi(x); }), "cosf(pi x)",
        time_per_call(args, [](float x) { return std::cos(PI * x); }));
    row("tanpi", time_per_call(args, [](float x) { return velta::tanpi(x); }), "tanf(pi x)",
        time_per_call(args, [](float x) { return std::tan(PI * x); }));
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or non-numeric argument does not reach the loops: strtoul gives 0 for text, and 0
    // is refused below.
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 4096;
    if (n == 0) {
        std::fprintf(stderr, "usage: bench_trigonometry [N >= 1]\n");
        return 2;
    }

    // The twiddle arguments of a length-N table: -(2j+1)/(4N) and -j/(2N), j < N.
    std::vector<double> table;
    // Two arguments per j, so the set has 2N entries; for N = 4096, j = 0 gives -1/16384 and
    // -0/8192, that is -0.0.
    for (std::size_t j = 0; j < n; ++j) {
        table.push_back(-static_cast<double>(2 * j + 1) / static_cast<double>(4 * n));
        table.push_back(-static_cast<double>(j) / static_cast<double>(2 * n));
    }
    std::vector<double> random(2 * n);
    // A fixed seed gives the same random arguments on every run, so timings and accurate shares
    // compare across runs.
    std::mt19937_64 generator(1);
    for (double& x : random) x = std::uniform_real_distribution<double>(-1.0, 1.0)(generator);

    std::printf("Trigonometry of pi*x: ns per call (best of 7 passes), N = %zu\n", n);
    run_double("table arguments -(2j+1)/(4N), -j/(2N)", table);
    run_double("random arguments in [-1, 1]", random);

    std::vector<float> table_float(table.size()), random_float(random.size());
    // The float sets are the double sets rounded, so both precisions are timed on the same
    // arguments as closely as float can hold them.
    std::transform(table.begin(), table.end(), table_float.begin(), [](double x) { return static_cast<float>(x); });
    std::transform(random.begin(), random.end(), random_float.begin(), [](double x) { return static_cast<float>(x); });
    run_float("table arguments rounded to float", table_float);
    run_float("random arguments in [-1, 1]", random_float);
    return 0;
}
