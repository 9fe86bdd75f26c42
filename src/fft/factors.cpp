#include "fft/factors.hpp"

#include <limits>

namespace velta::fft {

namespace {

// The trial divisions in U, which holds n: in 32 bits where n fits, whose
// divisions take about half the time of 64-bit ones.
template <class U>
std::vector<std::size_t> factors_of(U n) {
    std::vector<std::size_t> factors;
    for (U d = 2; d <= n / d; d += (d == 2 ? 1 : 2))
        while (n % d == 0) {
            factors.push_back(d);
            n /= d;
        }
    if (n > 1) factors.push_back(n);
    return factors;
}

}  // namespace

std::vector<std::size_t> prime_factors(std::size_t n) {
    if (n <= std::numeric_limits<std::uint32_t>::max()) return factors_of(static_cast<std::uint32_t>(n));
    return factors_of(n);
}

double smooth_length_cost(std::size_t m) {
    double levels = 0;
    for (std::size_t p : prime_factors(m)) levels += p == 2 ? 1.0 : p == 3 ? 1.8 : 2.9;
    return static_cast<double>(m) * levels;
}

std::optional<std::size_t> fast_smooth_length(std::size_t n) {
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max() / 5;
    // The least power of two >= n bounds the search: any longer length costs more.
    std::size_t bound = 1;
    while (bound < n && bound <= limit) bound *= 2;
    if (bound < n) return std::nullopt;
    std::size_t best = bound;
    double best_cost = smooth_length_cost(bound);
    // Every 2^a 3^b 5^c in [n, bound] from its 3^b 5^c part, doubled up to n.
    for (std::size_t five = 1;; five *= 5) {
        for (std::size_t three = five;; three *= 3) {
            std::size_t m = three;
            while (m < n) m *= 2;
            if (m <= bound && smooth_length_cost(m) < best_cost) best = m, best_cost = smooth_length_cost(m);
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
