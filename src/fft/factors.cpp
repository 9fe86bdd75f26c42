#include "fft/factors.hpp"

#include <limits>

namespace velta::fft {

namespace {

// The trial divisions in U, which holds n: in 32 bits where n fits, whose
// divisions take about half the time of 64-bit ones.
template <class U>
FactorList factors_of(U n) {
    FactorList factors;
    for (U d = 2; d <= n / d; d += (d == 2 ? 1 : 2))
        while (n % d == 0) {
            factors.push_back(d);
            n /= d;
        }
    if (n > 1) factors.push_back(n);
    return factors;
}

}  // namespace

FactorList prime_factors(std::size_t n) {
    if (n <= std::numeric_limits<std::uint32_t>::max()) return factors_of(static_cast<std::uint32_t>(n));
    return factors_of(n);
}

bool is_odd_prime(std::size_t n) {
    if (n < 3) return false;
    for (std::size_t d = 3; d <= n / d; d += 2)
        if (n % d == 0) return false;
    return true;
}

namespace {

// The time of the transform of m = 2^a 3^b 5^c in units of one pass of a
// factor 2 over m values: m (a + 1.8 b + 2.9 c). The weights of 3 and 5 are
// their log2 raised by the measured time per point and level of the passes
// against the powers of two: 768 and 6144 as fast as 1024 and 8192, 1000 and
// 10000 about 1.25 times slower, the radix-3 passes 1.15 times.
double smooth_length_cost(std::size_t m, std::size_t twos, std::size_t threes, std::size_t fives) {
    return static_cast<double>(m) *
           (static_cast<double>(twos) + 1.8 * static_cast<double>(threes) + 2.9 * static_cast<double>(fives));
}

}  // namespace

std::optional<std::size_t> fast_smooth_length(std::size_t n) {
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max() / 5;
    // The least power of two >= n bounds the search: any longer length costs more.
    std::size_t bound = 1;
    std::size_t bound_twos = 0;
    for (; bound < n && bound <= limit; ++bound_twos) bound *= 2;
    if (bound < n) return std::nullopt;
    std::size_t best = bound;
    double best_cost = smooth_length_cost(bound, bound_twos, 0, 0);
    // Every 2^a 3^b 5^c in [n, bound] from its 3^b 5^c part, doubled up to
    // n, costed by the exponents as it is built, without factoring it.
    for (std::size_t five = 1, fives = 0;; five *= 5, ++fives) {
        for (std::size_t three = five, threes = 0;; three *= 3, ++threes) {
            std::size_t m = three;
            std::size_t twos = 0;
            for (; m < n; ++twos) m *= 2;
            if (m <= bound) {
                const double cost = smooth_length_cost(m, twos, threes, fives);
                if (cost < best_cost) best = m, best_cost = cost;
            }
            if (three > bound / 3) break;
        }
        if (five > bound / 5) break;
    }
    return best;
}

std::uint32_t power_mod(std::uint64_t b, std::uint64_t e, std::uint32_t p) {
    if (p == 1) return 0;
    const ModularProduct modulo(p);
    auto base = static_cast<std::uint32_t>(b % p);
    std::uint32_t result = 1;
    while (e > 0) {
        if (e & 1) result = modulo.product(result, base);
        base = modulo.product(base, base);
        e >>= 1;
    }
    return result;
}

std::optional<std::uint32_t> primitive_root(std::uint32_t p) {
    if (p == 2) return 1;
    const auto factors = prime_factors(p - 1);
    for (std::uint32_t g = 2; g < p; ++g) {
        bool generates = true;
        for (std::size_t q : factors)
            if (power_mod(g, (p - 1) / q, p) == 1) {
                generates = false;
                break;
            }
        if (generates) return g;
    }
    return std::nullopt;
}

}  // namespace velta::fft
