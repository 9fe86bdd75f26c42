// The routes of the odd real FFT of n = p m side by side, for the rule of
// odd_real_route: ns per sample of the split whose first pass sums each
// column's p terms directly, of the split whose first pass runs the complex
// DFT of p over two columns at a time, and of the complex transform of all n
// samples. m is the least odd number with factors 3, 5 and 7 only from
// about `target` / p on, so the legs of m, the same in both splits, stay cheap.
//
// Usage: bench_odd_real_routes [target [p ...]]   (default: 131072 and kPrimes)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fft/odd_real_fft.hpp"
#include "harness.hpp"

namespace {

using velta::Complex;
using velta::fft::OddRealFft;
using velta::fft::OddRealRoute;

constexpr std::size_t kPrimes[] = {11,  13,  17,  19,  23,   29,   31,   37,   41,   43,   47,   53,   59,
                                   61,  67,  71,  79,  89,   97,   101,  127,  151,  199,  251,  307,  401,
                                   503, 701, 1009, 1499, 2003, 3001, 4001, 5003, 7001, 10007};

bool smooth(std::size_t m) {
    for (std::size_t f : {3, 5, 7})
        while (m % f == 0) m /= f;
    return m == 1;
}

std::size_t smooth_cofactor(std::size_t target, std::size_t p) {
    std::size_t m = std::max<std::size_t>(3, target / p);
    while (m % 2 == 0 || !smooth(m)) ++m;
    return m;
}

template <class T>
void print_routes(std::size_t target, const std::vector<std::size_t>& primes) {
    std::printf("\n%s, n = p m about %zu: ns per sample\n\n", sizeof(T) == 8 ? "double" : "single", target);
    std::printf("| p | m | summed split | transformed split | whole | summed / transformed |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (std::size_t p : primes) {
        const std::size_t m = smooth_cofactor(target, p);
        const std::size_t n = p * m;
        using Kind = OddRealRoute::Kind;
        auto summed = OddRealFft<T>::create(n, {Kind::summed_split, p});
        auto transformed = OddRealFft<T>::create(n, {Kind::transformed_split, p});
        auto whole = OddRealFft<T>::create(n, {Kind::whole});
        if (!summed || !transformed || !whole) {
            std::printf("| %zu | %zu | plan failed | | | |\n", p, m);
            continue;
        }
        std::vector<T> input(n);
        bench::fill_random<T>(input);
        std::vector<Complex<T>> output(n / 2 + 1);
        std::vector<Complex<T>> scratch(std::max(
            {(*summed)->scratch_length(), (*transformed)->scratch_length(), (*whole)->scratch_length()}));
        auto runner = [&](const auto& plan) {
            return [&] { plan->run(input.data(), output.data(), scratch.data()); };
        };
        const auto us = bench::best_rounds_us<bench::ThreadCpuClock>(runner(*summed), runner(*transformed),
                                                                     runner(*whole));
        const double per_sample = 1000.0 / static_cast<double>(n);
        std::printf("| %zu | %zu | %.2f | %.2f | %.2f | %.2f |\n", p, m, us[0] * per_sample, us[1] * per_sample,
                    us[2] * per_sample, us[0] / us[1]);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t target = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 131072;
    std::vector<std::size_t> primes(std::begin(kPrimes), std::end(kPrimes));
    if (argc > 2) {
        primes.clear();
        for (int i = 2; i < argc; ++i) primes.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    print_routes<double>(target, primes);
    print_routes<float>(target, primes);
    return 0;
}
