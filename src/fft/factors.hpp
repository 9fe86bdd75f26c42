// Integer helpers of the planner: prime factors, smooth lengths, primitive roots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velta::fft {

// The prime factors of n >= 1 in rising order, with repetition.
std::vector<std::size_t> prime_factors(std::size_t n);

// The smallest m >= n whose prime factors are 2, 3 and 5 only.
std::optional<std::size_t> next_smooth_length(std::size_t n);

// The smallest primitive root of the prime p < 2^32.
std::optional<std::uint32_t> primitive_root(std::uint32_t p);

// b^e mod p for p < 2^32.
std::uint32_t power_mod(std::uint64_t b, std::uint64_t e, std::uint32_t p);

}  // namespace velta::fft
