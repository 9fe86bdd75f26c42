// The FFT planner's integer helpers against values worked out apart (Python's
// pow and trial division), up to the 32-bit primes where the products of the
// modular arithmetic come near 2^64.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fft/factors.hpp"

namespace {

using velta::fft::power_mod;
using velta::fft::primitive_root;
using velta::fft::prime_factors;

TEST(FftFactors, PowersModuloAPrime) {
    struct Case {
        std::uint64_t base, exponent;
        std::uint32_t prime;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {3, 126, 127, 1},
        {5, 0, 7, 1},
        {65536, 65536, 65537, 1},
        {2, 4294967290, 4294967291, 1},
        {4294967290, 3, 4294967291, 4294967290},
        {4294967290, 4294967290, 4294967291, 1},
        {3000000000, 12345, 4294967291, 130382807},
        {123456789, 987654321, 4294967279, 64464883},
    };
    for (const Case& c : cases)
        EXPECT_EQ(power_mod(c.base, c.exponent, c.prime), c.expected)
            << c.base << "^" << c.exponent << " mod " << c.prime;
}

// Products by one fixed multiplier against the remainder of the 64-bit product,
// at the ends of the range of primes, multipliers and factors.
TEST(FftFactors, ProductsByAFixedMultiplierModuloAPrime) {
    for (const std::uint32_t p : {3u, 65537u, 2147483647u, 4294967279u, 4294967291u}) {
        for (const std::uint32_t w : {1u, 2u, p / 2, p / 3 + 1, p - 2, p - 1}) {
            const velta::fft::FixedMultiplier multiplier(w, p);
            for (std::uint32_t a : {0u, 1u, 2u, p / 2, p / 2 + 1, p - 2, p - 1, 2654435761u % p, 40503u % p}) {
                EXPECT_EQ(multiplier.times(a), std::uint64_t{a} * w % p) << a << " * " << w << " mod " << p;
            }
        }
    }
}

TEST(FftFactors, SmallestPrimitiveRoots) {
    struct Case {
        std::uint32_t prime, root;
    };
    const Case cases[] = {{2, 1},         {3, 2},          {7, 3},          {23, 5},
                          {41, 6},        {509, 2},        {4099, 2},       {65537, 3},
                          {2147483647, 7}, {4294967279, 7}, {4294967291, 2}};
    for (const Case& c : cases) EXPECT_EQ(primitive_root(c.prime), c.root) << c.prime;
}

TEST(FftFactors, PrimeFactorsOnBothSidesOf32Bits) {
    struct Case {
        std::size_t n;
        std::vector<std::size_t> factors;
    };
    const Case cases[] = {
        {1, {}},
        {2, {2}},
        {1000, {2, 2, 2, 5, 5, 5}},
        {4294967291, {4294967291}},
        {4294967295, {3, 5, 17, 257, 65537}},
        {4294967296, std::vector<std::size_t>(32, 2)},
        {4294967297, {641, 6700417}},
        {600851475143, {71, 839, 1471, 6857}},
    };
    for (const Case& c : cases) {
        const auto factors = prime_factors(c.n);
        EXPECT_EQ(std::vector<std::size_t>(factors.begin(), factors.end()), c.factors) << c.n;
    }
}

}  // namespace
