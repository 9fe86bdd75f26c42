#include "fft/factors.hpp"

#include <limits>

namespace velta::fft {

std::vector<std::size_t> prime_factors(std::size_t n) {
    std::vector<std::size_t> factors;
    for (std::size_t d = 2; d <= n / d; d += (d == 2 ? 1 : 2))
        while (n % d == 0) {
            factors.push_back(d);
            n /= d;
        }
    if (n > 1) factors.push_back(n);
    return factors;
}

std::optional<std::size_t> next_smooth_length(std::size_t n) {
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max() / 5;
    std::optional<std::size_t> best;
    // Every 2^a 3^b 5^c from its 3^b 5^c part, doubled up to n.
    for (std::size_t five = 1; five <= limit; five *= 5) {
        for (std::size_t three = five; three <= limit; three *= 3) {
            std::size_t m = three;
            while (m < n && m <= limit) m *= 2;
            if (m >= n && (!best || m < *best)) best = m;
            if (three >= n) break;
        }
        if (five >= n) break;
    }
    return best;
}

std::uint32_t power_mod(std::uint64_t b, std::uint64_t e, std::uint32_t p) {
    std::uint64_t result = 1;
    b %= p;
    while (e > 0) {
        if (e & 1) result = result * b % p;
        b = b * b % p;
        e >>= 1;
    }
    return static_cast<std::uint32_t>(result);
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
