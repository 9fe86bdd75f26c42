// Prime factorisation.
#include "prime_factors.hpp"

#include <algorithm>
#include <array>

#include "util.hpp"

namespace velta {
namespace primes {
namespace {

// Trial divisors for prime_factors and is_prime; whatever is left after dividing them all out has
// only prime factors of at least 41.
constexpr std::array<std::uint64_t, 12> SMALL_PRIMES = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
// The Miller-Rabin bases; each is reduced modulo x before use, and one that reduces to 0 is
// skipped.
constexpr std::array<std::uint64_t, 7> BASES = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};

struct U128 {
    std::uint64_t hi, lo;
};

// The full product a*b from four 32-bit by 32-bit products.
U128 mul_full(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t LOW = 0xffffffffu;
    const std::uint64_t a0 = a & LOW, a1 = a >> 32, b0 = b & LOW, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & LOW) + (p10 & LOW);  // < 3*2^32
    // Each cross product's high half goes to the high word along with mid's carry; for a = b =
    // 2^32, only p11 = 1, giving hi = 1 and lo = 0.
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & LOW)};
}

// (s + c) mod m for s, c < m, carry-aware.
std::uint64_t add_mod(std::uint64_t s, std::uint64_t c, std::uint64_t m) {
    const std::uint64_t sum = s + c;
    // Since s + c < 2m, one subtraction suffices; when the sum wraps past 2^64 the true sum
    // exceeds m, and the wrapped subtraction still gives it exactly: m = 2^64 - 1 and s = c = m -
    // 1 give m - 2.
    return (sum < s || sum >= m) ? sum - m : sum;
}

std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    // Euclid's algorithm; gcd(a, 0) is a, so a zero product in rho_divisor yields x itself.
    while (b != 0) {
        const std::uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::uint64_t abs_diff(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

// a^e mod m by square-and-multiply over the bits of e from the least significant.
std::uint64_t pow_mod(std::uint64_t a, std::uint64_t e, std::uint64_t m) {
    // 1 % m gives 0 when m = 1; the final squaring is skipped because no bit of e remains to use
    // it.
    std::uint64_t result = 1 % m;
    std::uint64_t base = a % m;
    while (e != 0) {
        if (e & 1) result = mul_mod(result, base, m);
        e >>= 1;
        if (e != 0) base = mul_mod(base, base, m);
    }
    return result;
}

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next() {
        state += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state;
        z ^= z >> 30;
        z *= 0xBF58476D1CE4E5B9u;
        z ^= z >> 27;
        z *= 0x94D049BB133111EBu;
        z ^= z >> 31;
        return z;
    }
};

}  // namespace

std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
    const U128 p = mul_full(a, b);
    // A product that fits 64 bits needs one remainder.
    if (p.hi == 0) return p.lo % m;
    // The 128-by-64-bit remainder, one bit of the low word at a time; r < m throughout.
    std::uint64_t r = p.hi % m;
    for (int i = 63; i >= 0; --i) {
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | ((p.lo >> i) & 1);
        if (carry || r >= m) r -= m;  // 2r + bit < 2m: one subtraction, modulo 2^64 when it carried
    }
    return r;
}

bool is_prime(std::uint64_t x) {
    for (const std::uint64_t p : SMALL_PRIMES) {
        // A small prime divisor settles x at once: x is prime only if it is that prime. Past this
        // loop x is odd and at least 41.
        if (x % p == 0) return x == p;
    }
    // x - 1 = d * 2^s with d odd and s at least 1; for x = 41, d = 5 and s = 3.
    std::uint64_t d = x - 1;
    unsigned s = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        ++s;
    }
    for (const std::uint64_t b : BASES) {
        const std::uint64_t a = b % x;
        if (a == 0) continue;
        std::uint64_t y = pow_mod(a, d, x);
        if (y == 1 || y == x - 1) continue;
        unsigned squarings = 0;
        for (;;) {
            // y is squared at most s - 1 times in search of x - 1; never reaching it proves x
            // composite.
            if (squarings == s - 1) return false;
            y = mul_mod(y, y, x);
            ++squarings;
            if (y == x - 1) break;
        }
    }
    return true;
}

std::uint64_t rho_divisor(std::uint64_t x) {
    // The seed comes from x, so the same x always walks the same sequence.
    SplitMix64 generator{x ^ 0x243F6A8885A308D3u};
    for (;;) {
        // y starts in [2, x - 2] and c in [1, x - 1]; each pass of the outer loop draws fresh
        // values.
        std::uint64_t y = generator.next() % (x - 3) + 2;
        const std::uint64_t c = generator.next() % (x - 1) + 1;
        auto f = [&](std::uint64_t v) { return add_mod(mul_mod(v, v, x), c, x); };
        std::uint64_t r = 1, g = 1, xs = 0, ys = 0;
        while (g == 1) {
            xs = y;
            // Brent's search: xs is held while y runs r steps, then up to r further steps are
            // compared against xs, with r doubling each round.
            for (std::uint64_t i = 0; i < r; ++i) y = f(y);
            std::uint64_t k = 0;
            while (k < r && g == 1) {
                ys = y;
                std::uint64_t q = 1;
                // The differences from xs are multiplied modulo x in batches of up to 128 that
                // share one gcd; a product reaching 0 modulo x makes g = x.
                const std::uint64_t m = std::min<std::uint64_t>(128, r - k);
                for (std::uint64_t i = 0; i < m; ++i) {
                    y = f(y);
                    q = mul_mod(q, abs_diff(xs, y), x);
                }
                g = gcd(q, x);
                k += m;
            }
            r *= 2;
        }
        if (g == x) {  // the batch overshot: step again from its start
            do {
                ys = f(ys);
                g = gcd(abs_diff(xs, ys), x);
            } while (g == 1);
        }
        // g = x even after stepping singly means this walk found no proper divisor, so a new start
        // and constant are drawn.
        if (g != x) return g;
    }
}

}  // namespace primes

Result<PrimeFactors> prime_factors(std::uint64_t n) {
    // Every factor is at least 2, so there are at most 63 of them, and every
    // entry of the work stack is a factor not yet split.
    std::array<std::uint64_t, 64> list;
    std::size_t listed = 0;
    if (n > 1) {
        std::uint64_t m = n;
        // Twos are removed by shifting, so the trial division below begins at index 1, with 3.
        while ((m & 1) == 0) {
            list[listed++] = 2;
            m >>= 1;
        }
        for (std::size_t i = 1; i < primes::SMALL_PRIMES.size(); ++i) {
            const std::uint64_t p = primes::SMALL_PRIMES[i];
            while (m % p == 0) {
                list[listed++] = p;
                m /= p;
            }
        }
        if (m > 1) {
            std::array<std::uint64_t, 64> stack;
            std::size_t depth = 0;
            stack[depth++] = m;
            while (depth != 0) {
                std::uint64_t x = stack[--depth];
                for (;;) {
                    if (primes::is_prime(x)) {
                        list[listed++] = x;
                        break;
                    }
                    const std::uint64_t g = primes::rho_divisor(x);
                    stack[depth++] = g;  // examined after everything x/g produces
                    x /= g;
                }
            }
        }
        // Rho yields factors in no order; sorting brings equal primes together for the merge. For
        // 360 the list is 2, 2, 2, 3, 3, 5.
        std::sort(list.begin(), list.begin() + listed);
    }
    // Equal neighbours of the sorted list become one entry with their count.
    auto first_of_its_prime = [&list](std::size_t i) { return i == 0 || list[i] != list[i - 1]; };
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < listed; ++i) distinct += first_of_its_prime(i) ? 1 : 0;
    auto entries = try_allocate<PrimeFactor>(distinct);
    if (!entries) return fail(entries.error());
    PrimeFactors result;
    result.n = n;
    result.is_power_of_two = n != 0 && (n & (n - 1)) == 0;
    result.factors = std::move(*entries);
    std::size_t entry = 0;
    for (std::size_t i = 0; i < listed; ++i) {
        // The first of each run opens an entry at exponent 0 and every element adds one, so entry
        // - 1 is always the current prime: 360 gives (2, 3), (3, 2), (5, 1).
        if (first_of_its_prime(i)) result.factors[entry++] = {list[i], 0};
        ++result.factors[entry - 1].exponent;
    }
    return result;
}

}  // namespace velta
