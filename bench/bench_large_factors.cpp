// Time per sample of the kinds whose plan runs an odd real FFT, at lengths
// whose odd FFT has only large factors (p q and p q r with p, q, r from 37 to
// 10^4, primes, squares of primes), as a multiple of the same kind's time per
// sample at the nearest power of two, in double and single precision. One
// block per call, out of place with caller scratch, processor time of the
// thread; a call of over a second is timed once, one of over 50 ms best of
// three, shorter ones best of nine rounds (see best_rounds_us).
//
// Usage: bench_large_factors [--skip-longest] [kind ...]
//   --skip-longest leaves out the DCT-V of 25376455 (FFT of 6599 x 7691).
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "harness.hpp"
#include "planners.hpp"

namespace {

using velta::TransformType;

// A kind, and its odd FFT length L as factor * N + offset.
struct OddFftKind {
    const char* name;
    TransformType type;
    std::size_t factor;
    long offset;
};

constexpr OddFftKind kKinds[] = {
    {"dct2", TransformType::Dct2, 1, 0},  {"dct4", TransformType::Dct4, 1, 0},  {"dst4", TransformType::Dst4, 1, 0},
    {"dct5", TransformType::Dct5, 2, -1}, {"dst5", TransformType::Dst5, 2, 1},  {"dst6", TransformType::Dst6, 2, 1},
    {"dst7", TransformType::Dst7, 2, 1},
};

// Odd FFT lengths and what they are made of.
struct FftLength {
    std::size_t length;
    const char* factors;
};

constexpr FftLength kFftLengths[] = {
    {1517, "37 x 41"},
    {10403, "101 x 103"},
    {369001, "37 x 9973"},
    {1022117, "1009 x 1013"},
    {8999999, "2999 x 3001"},
    {65231, "37 x 41 x 43"},
    {1113121, "101 x 103 x 107"},
    {3770633, "37 x 101 x 1009"},
    {10007, "prime"},
    {1048573, "prime"},
    {8388593, "prime"},
    {10201, "101^2"},
    {1018081, "1009^2"},
    {9006001, "3001^2"},
};

// The DCT-V's longest case and the neighbours the slow lengths were found beside.
constexpr FftLength kLongest{50752909, "6599 x 7691"};
struct Neighbour {
    const char* kind;
    std::size_t n;
    const char* note;
};
constexpr Neighbour kNeighbours[] = {
    {"dct2", 9000005, "neighbour of 8999999"},
    {"dct5", 4500003, "neighbour of 4500000"},
};

// ns per sample of one call of the kind at N.
template <class T>
double ns_per_sample(TransformType kind, std::size_t n) {
    const auto executor = bench::unscaled_plan<T>(kind, n);
    std::vector<T> source(n);
    std::vector<T> destination(n);
    std::vector<T> scratch(executor->scratch_length());
    bench::fill_random<T>(source);
    auto run = [&] {
        if (!executor->execute_out_of_place_with_scratch(source, destination, scratch)) std::abort();
    };
    using Clock = bench::ThreadCpuClock;
    auto time_once = [&] {
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    double us = time_once();
    if (us < 1e6 && us > 5e4) {
        for (int call = 0; call < 2; ++call) us = std::min(us, time_once());
    } else if (us <= 5e4) {
        us = bench::best_rounds_us<Clock>(run)[0];
    }
    return 1000.0 * us / static_cast<double>(n);
}

std::size_t nearest_power_of_two(std::size_t n) {
    std::size_t below = std::bit_floor(n);
    return n - below <= 2 * below - n ? below : 2 * below;
}

struct Worst {
    double ratio = 0;
    std::size_t n = 0;
};

template <class T>
void print_kind(const OddFftKind& kind, bool skip_longest, std::vector<std::pair<const char*, Worst>>& worst) {
    std::printf("\n%s, %s: ns per sample, and as a multiple of the same at the nearest power of two\n\n", kind.name,
                sizeof(T) == 8 ? "double" : "single");
    std::printf("| N | odd FFT | its factors | ns per sample | 2^k | ns per sample | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::vector<FftLength> lengths(std::begin(kFftLengths), std::end(kFftLengths));
    if (std::strcmp(kind.name, "dct5") == 0 && !skip_longest) lengths.push_back(kLongest);
    Worst kind_worst;
    std::map<std::size_t, double> at_powers;
    auto row = [&](std::size_t n, std::size_t fft_length, const char* factors) {
        const double ns = ns_per_sample<T>(kind.type, n);
        const std::size_t power = nearest_power_of_two(n);
        if (!at_powers.contains(power)) at_powers[power] = ns_per_sample<T>(kind.type, power);
        const double reference = at_powers[power];
        const double ratio = ns / reference;
        std::printf("| %zu | %zu | %s | %.2f | %zu | %.2f | %.2f |\n", n, fft_length, factors, ns, power, reference,
                    ratio);
        std::fflush(stdout);
        return ratio;
    };
    for (const FftLength& length : lengths) {
        const auto shifted = static_cast<long>(length.length) - kind.offset;
        const std::size_t n = static_cast<std::size_t>(shifted) / kind.factor;
        const double ratio = row(n, length.length, length.factors);
        if (ratio > kind_worst.ratio) kind_worst = {ratio, n};
    }
    for (const Neighbour& neighbour : kNeighbours)
        if (std::strcmp(kind.name, neighbour.kind) == 0)
            row(neighbour.n, neighbour.n * kind.factor + static_cast<std::size_t>(kind.offset), neighbour.note);
    worst.emplace_back(kind.name, kind_worst);
}

template <class T>
void print_precision(const std::vector<const OddFftKind*>& kinds, bool skip_longest) {
    std::vector<std::pair<const char*, Worst>> worst;
    for (const OddFftKind* kind : kinds) print_kind<T>(*kind, skip_longest, worst);
    std::printf("\nWorst ratio per kind, %s\n\n| kind | worst ratio | at N |\n|---|---|---|\n",
                sizeof(T) == 8 ? "double" : "single");
    for (const auto& [name, kind_worst] : worst) std::printf("| %s | %.2f | %zu |\n", name, kind_worst.ratio, kind_worst.n);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool skip_longest = false;
    std::vector<const OddFftKind*> kinds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-longest") == 0) {
            skip_longest = true;
            continue;
        }
        const OddFftKind* found = nullptr;
        for (const OddFftKind& kind : kKinds)
            if (std::strcmp(argv[i], kind.name) == 0) found = &kind;
        if (!found) {
            std::fprintf(stderr, "unknown kind %s\n", argv[i]);
            return 1;
        }
        kinds.push_back(found);
    }
    if (kinds.empty())
        for (const OddFftKind& kind : kKinds) kinds.push_back(&kind);
    print_precision<double>(kinds, skip_longest);
    print_precision<float>(kinds, skip_longest);
    return 0;
}
