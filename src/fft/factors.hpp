// Integer helpers of the planner: prime factors, smooth lengths, primitive roots.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velta::fft {

// Factors of one size_t, as prime_factors and the planner's orders of passes
// list them: at most 63 (each at least 2), held in place, so that listing
// them allocates nothing (an allocation cost a short plan more than the
// divisions, and a bound of a plan's memory must not fail for want of one).
class FactorList {
public:
    void push_back(std::size_t factor) { values_[count_++] = factor; }
    void append(std::size_t count, std::size_t factor) {
        for (std::size_t i = 0; i < count; ++i) push_back(factor);
    }
    void erase(const std::size_t* at) {
        std::copy(at + 1, cend(), begin() + (at - cbegin()));
        --count_;
    }

    std::size_t size() const { return count_; }
    std::size_t front() const { return values_[0]; }
    std::size_t back() const { return values_[count_ - 1]; }
    std::size_t* begin() { return values_.data(); }
    std::size_t* end() { return values_.data() + count_; }
    const std::size_t* begin() const { return cbegin(); }
    const std::size_t* end() const { return cend(); }
    const std::size_t* cbegin() const { return values_.data(); }
    const std::size_t* cend() const { return values_.data() + count_; }

private:
    std::array<std::size_t, 64> values_;  // only the first count_ are set
    std::size_t count_ = 0;
};

// The prime factors of n >= 1 in rising order, with repetition.
FactorList prime_factors(std::size_t n);

// Whether the odd number n is a prime, by trial division without a list of
// factors, whose allocation costs a small plan more than the divisions.
bool is_odd_prime(std::size_t n);

// The m >= n, with prime factors 2, 3 and 5 only, whose transform the
// passes run in the least time by the cost model in factors.cpp; nothing
// when no such m has a size_t.
std::optional<std::size_t> fast_smooth_length(std::size_t n);

// The smallest primitive root of the prime p < 2^32.
std::optional<std::uint32_t> primitive_root(std::uint32_t p);

// b^e mod p for p < 2^32.
std::uint32_t power_mod(std::uint64_t b, std::uint64_t e, std::uint32_t p);

// (a b) mod p for a, b < p < 2^32 without a division: the quotient from a
// product with 1/p in double precision is within 2^-20 of the exact one, so
// the remainder it leaves needs at most one correction by p.
class ModularProduct {
public:
    explicit ModularProduct(std::uint32_t p) : p_(p), inverse_(1.0 / static_cast<double>(p)) {}

    std::uint32_t product(std::uint32_t a, std::uint32_t b) const {
        const auto quotient =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<double>(a) * static_cast<double>(b) * inverse_));
        // a b - quotient p lies in [-p, 2p): its two's complement wraps back.
        auto rest = static_cast<std::int64_t>(std::uint64_t{a} * b - quotient * p_);
        if (rest < 0) rest += p_;
        if (rest >= static_cast<std::int64_t>(p_)) rest -= p_;
        return static_cast<std::uint32_t>(rest);
    }

private:
    std::uint32_t p_;
    double inverse_;
};

// (a w) mod p for one w < p < 2^32 and any a < p, without a division: with
// w' = floor(w 2^32 / p), made once, the quotient (a w') / 2^32 is that of
// a w / p or one less (Shoup's), so the remainder needs at most one correction.
class FixedMultiplier {
public:
    FixedMultiplier(std::uint32_t w, std::uint32_t p)
        : w_(w), scaled_(static_cast<std::uint32_t>((std::uint64_t{w} << 32) / p)), p_(p) {}

    std::uint32_t times(std::uint32_t a) const {
        const std::uint64_t quotient = (std::uint64_t{a} * scaled_) >> 32;
        const std::uint64_t rest = std::uint64_t{a} * w_ - quotient * p_;
        return static_cast<std::uint32_t>(rest >= p_ ? rest - p_ : rest);
    }

private:
    std::uint32_t w_;
    std::uint32_t scaled_;
    std::uint32_t p_;
};

}  // namespace velta::fft
