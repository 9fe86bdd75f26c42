// The odd real FFT at lengths whose prime factors are all large: every split
// of the plan sums a column's terms directly only up to
// largest_summed_radix, and the splits that run the DFT of p over the columns
// instead keep the accuracy bound, 8 eps log2 n, on random, impulse and
// sparse inputs, against long double sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fft/odd_real_fft.hpp"
#include "fft_adapter.hpp"
#include "fft_reference.hpp"

namespace {

using velta::Complex;
using velta::fft::largest_summed_radix;
using velta::fft::OddRealFft;
using velta::fft::OddRealRoute;
using velta::fft_reference::checked_bins;
using velta::fft_reference::Real;
using velta::fft_reference::Value;

template <class T>
class OddRealRoutes : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(OddRealRoutes, Precisions);

std::vector<std::size_t> primes_between(std::size_t low, std::size_t high) {
    std::vector<bool> composite(high + 1);
    std::vector<std::size_t> primes;
    for (std::size_t k = 2; k <= high; ++k) {
        if (composite[k]) continue;
        if (k >= low) primes.push_back(k);
        for (std::size_t multiple = k * k; multiple <= high; multiple += k) composite[multiple] = true;
    }
    return primes;
}

// Products of two and of three primes from 37 to 10^4, and squares of them,
// drawn at random (the same every run) up to 2^21 points, the length each
// plan builds its tables for in a few ms: each prime at most the root of
// what is left, so the last one spans the most.
std::vector<std::size_t> large_factor_lengths() {
    const auto primes = primes_between(37, 10000);
    std::mt19937_64 engine(39);
    constexpr double longest = 1 << 21;
    auto prime_up_to = [&](double bound) {
        const auto end = std::upper_bound(primes.begin(), primes.end(), static_cast<std::size_t>(bound));
        std::uniform_int_distribution<std::size_t> pick(0, static_cast<std::size_t>(end - primes.begin()) - 1);
        return primes[pick(engine)];
    };
    std::vector<std::size_t> lengths;
    for (int draw = 0; draw < 8; ++draw) {
        for (int count : {2, 3}) {
            std::size_t n = 1;
            for (int i = 0; i < count; ++i) n *= prime_up_to(std::pow(longest / static_cast<double>(n), 1.0 / (count - i)));
            lengths.push_back(n);
        }
        const std::size_t p = prime_up_to(std::sqrt(longest));
        lengths.push_back(p * p);
    }
    return lengths;
}

// A summed pass past this p costs well over the transformed one in either
// precision (bench_odd_real_routes: 127 x 1125 took 16.5 against 7.6 ns a
// sample in double, 7.4 against 5.3 in single): a bound of the tests' own,
// not the planner's constant.
constexpr std::size_t largest_cheap_sum = 127;

// Every split down the plan of n: n = p m with the columns' DFT of p where p
// passes largest_summed_radix, and leg 0's plan of m after it.
template <class T>
void expect_log_linear_splits(std::size_t n) {
    auto plan = OddRealFft<T>::create(n);
    ASSERT_TRUE(plan) << n;
    std::size_t length = n;
    for (const OddRealFft<T>* part = plan->get(); part && part->split(); part = part->split()->rest.get()) {
        const auto& split = *part->split();
        SCOPED_TRACE(::testing::Message() << "n = " << n << ", the split of " << length << " as " << split.p << " x "
                                          << split.m);
        EXPECT_EQ(split.p * split.m, length);
        if (split.columns) {
            EXPECT_EQ(split.columns->length(), split.p);
        } else {
            EXPECT_LE(split.p, largest_summed_radix<T>);
            EXPECT_LE(split.p, largest_cheap_sum) << "a summed pass costs p/2 products a sample";
        }
        length = split.m;
    }
}

TYPED_TEST(OddRealRoutes, NoSplitSumsALargeFactorDirectly) {
    using T = TypeParam;
    for (std::size_t n : large_factor_lengths()) expect_log_linear_splits<T>(n);
    // With small factors before the large ones, and the lengths of the slow cases found.
    for (std::size_t n : {3 * 1009 * 1013, 5 * 7 * 9973, 3 * 3 * 101 * 103, 2999 * 3001})
        expect_log_linear_splits<T>(n);
}

// The routes on either side of the bounds: a factor up to 7 first, else the
// least factor summed up to largest_summed_radix (whose bits the tests of
// the split pin), transformed beyond; primes direct or whole.
TYPED_TEST(OddRealRoutes, RouteOfEachLength) {
    using T = TypeParam;
    using Kind = OddRealRoute::Kind;
    const bool single = sizeof(T) < sizeof(double);
    struct Case {
        std::size_t n;
        Kind kind;
        std::size_t p;
    };
    const Case cases[] = {
        {97, Kind::direct, 0},
        {131, Kind::whole, 0},
        {7 * 2999 * 3001, Kind::summed_split, 7},
        {11 * 13, Kind::summed_split, 11},
        {47 * 53, Kind::summed_split, 47},
        {53 * 59, single ? Kind::summed_split : Kind::transformed_split, 53},
        {67 * 101, single ? Kind::summed_split : Kind::transformed_split, 67},
        {71 * 73, Kind::transformed_split, 71},
        {2999 * 3001, Kind::transformed_split, 2999},
        {1009 * 1009, Kind::transformed_split, 1009},
    };
    for (const Case& c : cases) {
        const OddRealRoute route = velta::fft::odd_real_route<T>(c.n);
        EXPECT_EQ(route.kind, c.kind) << c.n;
        EXPECT_EQ(route.p, c.p) << c.n;
    }
}

// Bins `bins` of the DFT of x, in long double over its nonzero samples
// alone, from the roots e^(-2 pi i r/n) with r = j k mod n exactly.
template <class T>
std::vector<Value> sparse_dft(const std::vector<T>& x, const std::vector<Value>& roots,
                              const std::vector<std::size_t>& bins) {
    const std::size_t n = x.size();
    std::vector<std::size_t> nonzero;
    for (std::size_t j = 0; j < n; ++j)
        if (x[j] != T(0)) nonzero.push_back(j);
    std::vector<Value> out;
    for (std::size_t k : bins) {
        Value sum{0, 0};
        for (std::size_t j : nonzero) sum = sum + roots[static_cast<std::uint64_t>(j) * k % n] * static_cast<Real>(x[j]);
        out.push_back(sum);
    }
    return out;
}

// Inputs of n samples: random, unit impulses at the ends, one past the start
// and the middle, and a sparse one of five random values at random places.
template <class T>
std::vector<std::pair<std::string, std::vector<T>>> inputs(std::size_t n) {
    std::vector<std::pair<std::string, std::vector<T>>> all;
    all.emplace_back("random", velta::fft_reference::random_real<T>(n, n));
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, n / 2, n - 1}) {
        std::vector<T> impulse(n);
        impulse[at] = T(1);
        all.emplace_back("impulse at " + std::to_string(at), std::move(impulse));
    }
    std::vector<T> sparse(n);
    std::mt19937_64 engine(n);
    std::uniform_int_distribution<std::size_t> place(0, n - 1);
    const auto values = velta::fft_reference::random_real<T>(5, n + 1);
    for (T value : values) sparse[place(engine)] = value;
    all.emplace_back("sparse", std::move(sparse));
    return all;
}

// Lengths whose plan runs the columns' DFT of p: two large primes, squares,
// three primes, a factor of 3 first with the split of the rest beneath it,
// and a length of 2^20 whose bins are sampled.
TYPED_TEST(OddRealRoutes, TransformedSplitsWithinEightEpsilonLog2N) {
    using T = TypeParam;
    for (std::size_t n : {71 * 73, 101 * 103, 101 * 101, 3 * 71 * 73, 97 * 1009, 71 * 73 * 79, 1009 * 1013}) {
        auto plan = velta::make_r2c_fft<T>(n);
        ASSERT_TRUE(plan) << n;
        const double bound = 8 * std::numeric_limits<T>::epsilon() * std::log2(static_cast<double>(n));
        std::vector<Complex<T>> output(n / 2 + 1);
        const auto roots = velta::fft_reference::roots(n, -1);
        for (auto& [name, input] : inputs<T>(n)) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", " << name);
            // Every bin of the sparse inputs, a sample of a random one's beyond 1200.
            const auto bins = checked_bins(n / 2 + 1, name == "random" ? 1200 : n);
            const auto expected = sparse_dft(input, roots, bins);
            ASSERT_TRUE((*plan)->execute(input, output));
            EXPECT_LE(velta::fft_reference::relative_rms_error(output.data(), bins, expected), bound);
        }
    }
}

}  // namespace
