// Prime factorisation: the listed cases, the edges of 64-bit
// arithmetic, and random numbers checked by multiplying the factors back.
// The tests use the compiler's 128-bit integers as the reference of the modular
// product; the library itself forms it from 64-bit pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "prime_factors.hpp"

namespace {

using velta::prime_factors;
using velta::PrimeFactors;
using Pairs = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
__extension__ typedef unsigned __int128 Wide;

bool slow_tests() {
    const char* value = std::getenv("VELTA_SLOW_TESTS");
    return value == nullptr || std::string(value) != "0";
}

// With memory to spare the factorisation always succeeds.
PrimeFactors factors_of(std::uint64_t n) { return prime_factors(n).value(); }

Pairs pairs(const PrimeFactors& f) {
    Pairs out;
    for (const auto& e : f.factors) out.emplace_back(e.prime, e.exponent);
    return out;
}

// The product of the entries is n, primes ascending and prime, exponents >= 1.
void expect_consistent(std::uint64_t n, const PrimeFactors& f) {
    EXPECT_EQ(f.n, n);
    EXPECT_EQ(f.is_power_of_two, n != 0 && (n & (n - 1)) == 0) << n;
    if (n <= 1) {
        EXPECT_TRUE(f.factors.empty()) << n;
        return;
    }
    Wide product = 1;
    std::uint64_t previous = 0;
    for (const auto& e : f.factors) {
        EXPECT_GT(e.prime, previous) << n;
        EXPECT_GE(e.exponent, 1u) << n;
        EXPECT_TRUE(velta::primes::is_prime(e.prime)) << e.prime << " in " << n;
        previous = e.prime;
        for (std::uint32_t i = 0; i < e.exponent; ++i) product *= e.prime;
    }
    EXPECT_TRUE(product == n) << n;
}

bool naive_is_prime(std::uint64_t x) {
    if (x < 2) return false;
    for (std::uint64_t d = 2; d * d <= x; ++d) {
        if (x % d == 0) return false;
    }
    return true;
}

TEST(PrimeFactors, ListedCases) {
    EXPECT_TRUE(factors_of(0).factors.empty());
    EXPECT_FALSE(factors_of(0).is_power_of_two);
    EXPECT_EQ(factors_of(0).n, 0u);
    EXPECT_TRUE(factors_of(1).factors.empty());
    EXPECT_TRUE(factors_of(1).is_power_of_two);
    EXPECT_EQ(pairs(factors_of(2)), (Pairs{{2, 1}}));
    EXPECT_TRUE(factors_of(2).is_power_of_two);
    EXPECT_EQ(pairs(factors_of(1000)), (Pairs{{2, 3}, {5, 3}}));
    EXPECT_FALSE(factors_of(1000).is_power_of_two);
    EXPECT_EQ(pairs(factors_of(1184)), (Pairs{{2, 5}, {37, 1}}));
    EXPECT_EQ(pairs(factors_of(1021)), (Pairs{{1021, 1}}));
    EXPECT_EQ(pairs(factors_of(1681)), (Pairs{{41, 2}}));
    EXPECT_EQ(pairs(factors_of(1763)), (Pairs{{41, 1}, {43, 1}}));
    EXPECT_EQ(pairs(factors_of(4096)), (Pairs{{2, 12}}));
    EXPECT_TRUE(factors_of(4096).is_power_of_two);
    EXPECT_EQ(pairs(factors_of(std::uint64_t{1} << 63)), (Pairs{{2, 63}}));
}

TEST(PrimeFactors, SixtyFourBitEdges) {
    // 2^64 - 1 = 3 * 5 * 17 * 257 * 641 * 65537 * 6700417.
    const PrimeFactors all_ones = factors_of(~std::uint64_t{0});
    EXPECT_EQ(pairs(all_ones), (Pairs{{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}}));
    EXPECT_FALSE(all_ones.is_power_of_two);
    // 2^64 - 59, the largest prime below 2^64.
    const std::uint64_t largest = ~std::uint64_t{0} - 58;
    EXPECT_EQ(pairs(factors_of(largest)), (Pairs{{largest, 1}}));
    // The product of the two largest primes below 2^32.
    const std::uint64_t p = 4294967291u, q = 4294967279u;
    EXPECT_EQ(pairs(factors_of(p * q)), (Pairs{{q, 1}, {p, 1}}));
    // Squares and cubes of large primes, and strong pseudoprimes to small bases.
    EXPECT_EQ(pairs(factors_of(p * p)), (Pairs{{p, 2}}));
    EXPECT_EQ(pairs(factors_of(std::uint64_t{2642239} * 2642239 * 2642239)), (Pairs{{2642239, 3}}));  // the largest prime cube below 2^64
    EXPECT_EQ(pairs(factors_of(3215031751u)), (Pairs{{151, 1}, {751, 1}, {28351, 1}}));  // spsp(2, 3, 5, 7)
    EXPECT_EQ(pairs(factors_of(3825123056546413051u)), (Pairs{{149491, 1}, {747451, 1}, {34233211, 1}}));  // spsp to bases up to 23
    for (const std::uint64_t n : {~std::uint64_t{0}, largest, p * q, p * p, std::uint64_t{3825123056546413051u}, ~std::uint64_t{0} - 1,
                                  std::uint64_t{18446744030759878681u}}) {
        expect_consistent(n, factors_of(n));
    }
}

TEST(PrimeFactors, MulModMatchesWideProduct) {
    std::mt19937_64 random(3);
    const int count = slow_tests() ? 200000 : 5000;
    for (int i = 0; i < count; ++i) {
        std::uint64_t m = random() >> (random() % 64);
        if (m == 0) m = 1;
        const std::uint64_t a = random(), b = random();
        const std::uint64_t want = static_cast<std::uint64_t>(static_cast<Wide>(a) * b % m);
        ASSERT_EQ(velta::primes::mul_mod(a, b, m), want) << a << " * " << b << " mod " << m;
    }
    const std::uint64_t max = ~std::uint64_t{0};
    EXPECT_EQ(velta::primes::mul_mod(max - 1, max - 1, max), 1u);
    EXPECT_EQ(velta::primes::mul_mod(max, max, max - 58), static_cast<std::uint64_t>(static_cast<Wide>(max) * max % (max - 58)));
}

TEST(PrimeFactors, IsPrimeMatchesTrialDivision) {
    const std::uint64_t limit = slow_tests() ? 200000 : 20000;
    for (std::uint64_t x = 2; x < limit; ++x) ASSERT_EQ(velta::primes::is_prime(x), naive_is_prime(x)) << x;
    // Around 2^32, where trial division is still affordable.
    for (std::uint64_t x = (std::uint64_t{1} << 32) - 2000; x < (std::uint64_t{1} << 32) + 2000; ++x) {
        ASSERT_EQ(velta::primes::is_prime(x), naive_is_prime(x)) << x;
    }
}

TEST(PrimeFactors, RandomNumbers) {
    std::mt19937_64 random(5);
    const int count = slow_tests() ? 2000 : 100;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t n = random() >> (random() % 64);
        expect_consistent(n, factors_of(n));
    }
    // Products of two random primes of about 20 to 32 bits: the rho stage.
    for (int i = 0; i < count / 10; ++i) {
        auto random_prime = [&](int bits) {
            std::uint64_t x = (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1)) | 1;
            while (!naive_is_prime(x)) x += 2;
            return x;
        };
        const std::uint64_t a = random_prime(20 + static_cast<int>(random() % 13));
        const std::uint64_t b = random_prime(20 + static_cast<int>(random() % 13));
        const PrimeFactors f = factors_of(a * b);
        expect_consistent(a * b, f);
        if (a == b) {
            EXPECT_EQ(pairs(f), (Pairs{{a, 2}}));
        } else {
            EXPECT_EQ(pairs(f), (Pairs{{std::min(a, b), 1}, {std::max(a, b), 1}}));
        }
    }
    // Every length up to a few thousand, against trial division.
    for (std::uint64_t n = 0; n < 5000; ++n) {
        const PrimeFactors f = factors_of(n);
        expect_consistent(n, f);
        std::uint64_t m = n;
        Pairs want;
        for (std::uint64_t d = 2; m > 1 && d <= m; ++d) {
            std::uint32_t e = 0;
            while (m % d == 0) {
                m /= d;
                ++e;
            }
            if (e != 0) want.emplace_back(d, e);
        }
        ASSERT_EQ(pairs(f), want) << n;
    }
}

}  // namespace
