// Complete factorisation of an unsigned 64-bit integer: trial
// division by the primes up to 37, a deterministic Miller-Rabin test exact below
// 2^64, and Pollard's rho in Brent's form with batched gcds. The 128-bit
// products and remainders are formed from 64-bit pieces, so the code is the same
// on 32-bit targets.
#pragma once

#include <cstdint>

#include "error.hpp"
#include "memory.hpp"

namespace velta {

struct PrimeFactor {
    std::uint64_t prime;
    std::uint32_t exponent;  // at least 1
};

struct PrimeFactors {
    std::uint64_t n = 0;                // the number that was factorised
    Table<PrimeFactor> factors;   // ascending primes, one entry each; empty for 0 and 1
    bool is_power_of_two = false;       // n = 2^k, k >= 0 (true for 1, false for 0)
};

// The work lists are fixed arrays (a 64-bit number has at most 63 prime
// factors); the only allocation is the result's entries, one per distinct
// prime, and OutOfMemory with their count when it cannot be had.
Result<PrimeFactors> prime_factors(std::uint64_t n);

namespace primes {

// (a*b) mod m from the full 128-bit product, for any a, b and m >= 1.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m);

// Exact primality for x >= 2.
bool is_prime(std::uint64_t x);

// A proper divisor of a composite x with no prime factor up to 37.
std::uint64_t rho_divisor(std::uint64_t x);

}  // namespace primes
}  // namespace velta
