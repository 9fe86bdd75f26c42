// The fixed DCT-IV kernels: the frame, values against the long double sums,
// the even ones bit for bit against the radix-2 executors over the cached
// DCT-II kernels, exact values, their tables and the sharing of the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "identity.hpp"
#include "kernel_checks.hpp"
#include "kernels/dct2_cache.hpp"
#include "kernels/dct4_cache.hpp"
#include "kernels/dct4_even.hpp"
#include "kernels/dct4_odd.hpp"
#include "odd_constants.hpp"
#include "odd_dct4_step.hpp"
#include "reference.hpp"
#include "run_together.hpp"
#include "test_type2_support.hpp"
#include "type4/radix2.hpp"

namespace velta {
namespace {

using testing::expect_same_bits;
using testing::random_values;
using testing::transformed;

constexpr std::size_t kCachedLengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                          16, 17, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 30, 32};
constexpr std::size_t kOddLengths[] = {3, 5, 7, 9, 11, 13, 17, 19, 23, 29};

template <class T>
ExecutorHandle<T> cached_dct4(std::size_t n) {
    return testing::found_kernel(cached_dct4_kernel<T>(n), n);
}

template <class T>
void check_kernel(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct4<T>(n);
    // (Every length is a whole number of blocks of one.)
    if (n > 1) testing::check_frame(*kernel, n, 0);
    const double tolerance = sizeof(T) == 8 ? 2e-15 : 1e-6;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto x = random_values<T>(n, seed);
        const auto expected = reference::unscaled(TransformType::Dct4, std::span<const T>(x));
        EXPECT_LT(reference::relative_rms_error<T>(transformed(*kernel, x), expected), tolerance) << "seed " << seed;
    }
    // Applied twice: N/2 times the input.
    const auto x = random_values<T>(n, 9);
    std::vector<reference::Real> half_x(x.begin(), x.end());
    for (auto& v : half_x) v *= static_cast<reference::Real>(n) / 2;
    EXPECT_LT(reference::relative_rms_error<T>(transformed(*kernel, transformed(*kernel, x)), half_x), 2 * tolerance);
}

TEST(Dct4Kernels, LengthOne) {
    const auto kernel = cached_dct4<double>(1);
    std::vector<double> data{1, -2, 0.5, 3, 0};
    ASSERT_TRUE(kernel->execute(data));
    EXPECT_EQ(data, (std::vector<double>{0.7071067811865476, -1.4142135623730951, 0.3535533905932738,
                                         2.121320343559643, 0}));
    std::vector<double> empty;
    EXPECT_TRUE(kernel->execute(empty));
    EXPECT_TRUE(kernel->execute_out_of_place(empty, empty));
    const std::vector<double> three{1, 2, 3};
    std::vector<double> two(2, -1);
    EXPECT_EQ(kernel->execute_out_of_place(three, two).error(), DctError::out_of_place_size_doesnt_match(3, 2));
    EXPECT_EQ(two, (std::vector<double>(2, -1)));
}

TEST(Dct4Kernels, FrameAndDefinition) {
    for (std::size_t n : kCachedLengths) {
        check_kernel<double>(n);
        check_kernel<float>(n);
    }
}

// Dct4Radix2 (N divisible by 4) or Dct4MixedRadix2 over the cached DCT-II of N/2.
template <class T>
ExecutorHandle<T> radix2_over_cached_dct2(std::size_t n) {
    ExecutorHandle<T> half = n == 2 ? std::make_shared<const Identity<T>>()
                                    : testing::found_kernel(cached_dct2_kernel<T>(n / 2), n / 2);
    return n % 4 == 0 ? *Dct4Radix2<T>::create(n, half) : *Dct4MixedRadix2<T>::create(n, half);
}

template <class T>
void check_bits_of_radix2(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct4<T>(n);
    const auto composite = radix2_over_cached_dct2<T>(n);
    // Three blocks: in place, and out of place one block at a time.
    const auto x = random_values<T>(3 * n, static_cast<unsigned>(n));
    expect_same_bits(transformed(*kernel, x), transformed(*composite, x));
    for (std::size_t b = 0; b < 3; ++b) {
        const std::span<const T> block(x.data() + b * n, n);
        std::vector<T> from_kernel(n), from_composite(n);
        ASSERT_TRUE(kernel->execute_out_of_place(block, from_kernel));
        ASSERT_TRUE(composite->execute_out_of_place(block, from_composite));
        expect_same_bits(from_kernel, from_composite);
    }
}

TEST(Dct4Kernels, EvenKernelsGiveTheRadix2ExecutorsOverTheCachedDct2BitForBit) {
    for (std::size_t n = 2; n <= 32; n += 2) {
        check_bits_of_radix2<double>(n);
        check_bits_of_radix2<float>(n);
    }
}

// An impulse at the middle gives sqrt(1/2) (1, -1, -1, 1, 1, -1, ...) exactly.
template <class T>
void check_middle_impulse(std::size_t n) {
    std::vector<T> x(n, T(0));
    x[n / 2] = T(1);
    const auto y = transformed(*cached_dct4<T>(n), x);
    const T a = static_cast<T>(0.7071067811865476);
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(y[k], (k + 1) % 4 < 2 ? a : -a) << "N = " << n << ", k = " << k;
}

TEST(Dct4Kernels, OddMiddleImpulse) {
    for (std::size_t n : kOddLengths) {
        check_middle_impulse<double>(n);
        check_middle_impulse<float>(n);
    }
}

TEST(Dct4Kernels, ImpulsesOfTwoPoints) {
    const std::vector<double> first = transformed(*cached_dct4<double>(2), std::vector<double>{1, 0});
    EXPECT_EQ(first, (std::vector<double>{0.9238795325112867, 0.3826834323650898}));
    const std::vector<double> second = transformed(*cached_dct4<double>(2), std::vector<double>{0, 1});
    EXPECT_EQ(second, (std::vector<double>{0.3826834323650898, -0.9238795325112867}));
}

// cos or sin of pi times the T nearest numerator / denominator (the angle a
// table in T takes), correctly rounded.
template <class T>
T rounded_at_fraction(bool cosine, long numerator, long denominator) {
    const double fraction = static_cast<double>(numerator) / static_cast<double>(denominator);
    return testing::mpfr_trig_pi<T>(cosine, static_cast<T>(fraction));
}

// An odd kernel of length N written plainly: the odd step of radix N over
// blocks of one sample, whose DCT-IV is the product by sqrt(1/2), every
// rotation and factor the constant C_a or S_a of N of its magnitude.
template <class T>
std::vector<T> plain_odd_kernel(std::span<const T> x) {
    const std::uint64_t n = x.size();
    auto constant = [n](bool cosine, std::uint64_t numerator, std::uint64_t denominator) {
        return testing::odd_constant_of<T>(n, cosine ? reference::cos_pi_ratio(numerator, denominator)
                                                     : reference::sin_pi_ratio(numerator, denominator));
    };
    return testing::plain_odd_dct4_step<T>(
        x, n,
        [](std::vector<T>& u) {
            for (T& v : u) v = v * testing::sqrt_half_literal<T>();
        },
        [&](std::size_t, std::size_t d) { return Complex<T>{constant(true, d, 2 * n), constant(false, d, 2 * n)}; },
        [&](bool cosine, std::size_t j) { return constant(cosine, j, n); });
}

// The 27-point kernel written plainly: the step of radix 3 over three plain
// 9-point kernels, with the rotations (cos, sin)(pi (2i+1) / 54) at the
// fraction rounded to T, and the constants of 3: -1/2 and sqrt(3)/2.
template <class T>
std::vector<T> plain_kernel27(std::span<const T> x) {
    return testing::plain_odd_dct4_step<T>(
        x, 3,
        [](std::vector<T>& u) {
            for (std::size_t b = 0; b < 3; ++b) {
                const auto nine = plain_odd_kernel<T>(std::span<const T>(u).subspan(9 * b, 9));
                std::copy(nine.begin(), nine.end(), u.begin() + 9 * static_cast<long>(b));
            }
        },
        [](std::size_t i, std::size_t) {
            const long numerator = 2 * static_cast<long>(i) + 1;
            return Complex<T>{rounded_at_fraction<T>(true, numerator, 54), rounded_at_fraction<T>(false, numerator, 54)};
        },
        [](bool cosine, std::size_t j) {
            return testing::odd_constant_of<T>(3, cosine ? reference::cos_pi_ratio(j, 3) : reference::sin_pi_ratio(j, 3));
        });
}

// Every odd kernel is its scheme as written, bit for bit, with its constants.
TEST(Dct4Kernels, OddKernelsAreTheOddStepWrittenOut) {
    auto check = [](auto zero) {
        using T = decltype(zero);
        for (std::size_t n : {3, 5, 7, 9, 11, 13, 17, 19, 23, 27, 29}) {
            SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
            for (unsigned seed = 40; seed < 43; ++seed) {
                const auto x = random_values<T>(n, seed);
                expect_same_bits(transformed(*cached_dct4<T>(n), x), n == 27 ? plain_kernel27<T>(x) : plain_odd_kernel<T>(x));
            }
        }
    };
    check(0.0);
    check(0.0f);
}

// The pair (cos, sin) of pi num/den, the fraction taken in T, each correctly rounded, appended.
template <class T>
void append_pair(std::vector<T>& values, long numerator, long denominator) {
    values.push_back(rounded_at_fraction<T>(true, numerator, denominator));
    values.push_back(rounded_at_fraction<T>(false, numerator, denominator));
}

// What the table of the even kernel of length N holds: the pre-rotation pairs,
// then the state of the DCT-II network of N/2 points.
template <class T>
std::vector<T> expected_even_table(std::size_t n) {
    std::vector<T> values;
    for (std::size_t j = 0; j < n / 2; ++j) append_pair(values, static_cast<long>(2 * j + 1), static_cast<long>(4 * n));
    const T sin_pi_over_3 = rounded_at_fraction<T>(true, 1, 6);
    switch (n / 2) {
        case 3:
        case 6:
        case 15: values.push_back(sin_pi_over_3); break;
        case 4: append_pair(values, 1, 8); break;
        case 8:
            for (long f : {2, 1, 3}) append_pair(values, f, 16);
            break;
        case 12:
            append_pair(values, 1, 8);
            values.push_back(sin_pi_over_3);
            break;
        case 16:
            for (long f : {2, 1, 3}) append_pair(values, f, 16);
            for (long f : {4, 1, 3, 5, 7}) append_pair(values, f, 32);
            break;
        default: break;
    }
    return values;
}

template <class T, std::size_t N>
std::span<const T> even_table() {
    if constexpr (N == 2) {
        static const Dct4Kernel2<T> kernel;
        return kernel.table();
    } else {
        static const EvenDct4Kernel<T, N> kernel;
        return kernel.table();
    }
}

template <std::size_t... N>
void check_even_tables(std::index_sequence<N...>) {
    // Pre-rotation values one unit off the single nearest the exact value,
    // because their angle is rounded to single precision first.
    const std::size_t off_by_one[] = {0, 0, 2, 0, 1, 3, 3, 0, 4, 1, 3, 2, 5, 4, 4, 0};
    auto check = [&]<std::size_t Length>() {
        SCOPED_TRACE(Length);
        const auto twice = even_table<double, Length>();
        const auto single = even_table<float, Length>();
        std::vector<double> twice_expected = expected_even_table<double>(Length);
        std::vector<float> single_expected = expected_even_table<float>(Length);
        if constexpr (Length == 2) {
            std::swap(twice_expected[0], twice_expected[1]);
            std::swap(single_expected[0], single_expected[1]);
        }
        EXPECT_EQ(std::vector<double>(twice.begin(), twice.end()), twice_expected);
        EXPECT_EQ(std::vector<float>(single.begin(), single.end()), single_expected);
        // (The 2-point table holds its pair the other way round; its angle is exact.)
        std::size_t off = 0;
        for (std::size_t i = 0; Length > 2 && i < Length; ++i) {
            const long numerator = static_cast<long>(i / 2 * 2 + 1);
            const float nearest = testing::rounded_trig_pi<float>(i % 2 == 0, numerator, 4 * Length);
            if (single[i] != nearest) ++off;
            EXPECT_LE(std::abs(std::bit_cast<std::int32_t>(single[i]) - std::bit_cast<std::int32_t>(nearest)), 1);
        }
        EXPECT_EQ(off, off_by_one[Length / 2 - 1]);
    };
    (check.template operator()<N>(), ...);
}

TEST(Dct4KernelTables, EvenKernelsHoldTheRoundedValuesOfTheirAngles) {
    check_even_tables(std::index_sequence<2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32>{});
}

TEST(Dct4KernelTables, ListedValues) {
    EXPECT_EQ(std::vector<double>(even_table<double, 2>().begin(), even_table<double, 2>().end()),
              (std::vector<double>{0.3826834323650898, 0.9238795325112867}));
    EXPECT_EQ(std::vector<double>(even_table<double, 4>().begin(), even_table<double, 4>().end()),
              (std::vector<double>{0.9807852804032304, 0.19509032201612828, 0.8314696123025452, 0.5555702330196022}));
    EXPECT_EQ((even_table<double, 6>()[6]), 0.8660254037844387);
    EXPECT_EQ(std::bit_cast<std::uint32_t>((even_table<float, 6>()[1])), 0x3e05a8a9u);  // sin(pi/24)
    EXPECT_EQ((even_table<float, 6>()[4]), 0.7933534f);                                 // cos(5 pi/24)
    EXPECT_EQ(std::bit_cast<std::uint32_t>((even_table<float, 6>()[6])), 0x3f5db3d7u);  // cos(pi/6)
    EXPECT_EQ((even_table<float, 12>()[1]), 0.06540313f);                               // sin(pi/48)
    EXPECT_EQ((even_table<float, 12>()[5]), 0.32143945f);                               // sin(5 pi/48)
    EXPECT_EQ((even_table<float, 12>()[7]), 0.44228867f);                               // sin(7 pi/48)
    EXPECT_EQ((even_table<float, 20>()[3]), 0.1175374f);                                // sin(3 pi/80)
    EXPECT_EQ((even_table<float, 24>()[11]), 0.35225007f);                              // sin(11 pi/96)
    EXPECT_EQ((even_table<float, 24>()[16]), 0.8492022f);                               // cos(17 pi/96)
    EXPECT_EQ((even_table<float, 28>()[1]), 0.028046258f);                              // sin(pi/112)
    EXPECT_EQ((even_table<float, 28>()[3]), 0.08405053f);                               // sin(3 pi/112)
    EXPECT_EQ((even_table<float, 28>()[9]), 0.24977647f);                               // sin(9 pi/112)
    EXPECT_EQ((even_table<float, 28>()[11]), 0.30367672f);                              // sin(11 pi/112)
    // The 32-point table holds the pair of pi/8 twice.
    const auto table32 = even_table<double, 32>();
    ASSERT_EQ(table32.size(), 48u);
    EXPECT_EQ(table32[32], table32[38]);
    EXPECT_EQ(table32[33], table32[39]);
}

TEST(Dct4KernelTables, TwentySevenPointTable) {
    const Dct4Kernel27<double> twice;
    const Dct4Kernel27<float> single;
    std::size_t off = 0;
    for (long j = 0; j < 9; ++j) {
        SCOPED_TRACE(j);
        for (int part = 0; part < 2; ++part) {
            const bool cosine = part == 0;
            EXPECT_EQ(twice.table()[2 * j + part], rounded_at_fraction<double>(cosine, 2 * j + 1, 54));
            EXPECT_EQ(single.table()[2 * j + part], rounded_at_fraction<float>(cosine, 2 * j + 1, 54));
            if (single.table()[2 * j + part] != static_cast<float>(twice.table()[2 * j + part])) ++off;
        }
    }
    // s_2, s_3, c_6, c_7 and s_7 differ from the double values rounded to single.
    EXPECT_EQ(off, 5u);
    EXPECT_NE(single.table()[5], static_cast<float>(twice.table()[5]));
    EXPECT_NE(single.table()[7], static_cast<float>(twice.table()[7]));
    EXPECT_NE(single.table()[12], static_cast<float>(twice.table()[12]));
    EXPECT_NE(single.table()[14], static_cast<float>(twice.table()[14]));
    EXPECT_NE(single.table()[15], static_cast<float>(twice.table()[15]));
    EXPECT_EQ(single.table()[9], 0.5f);
    EXPECT_EQ(single.table()[8], 0.8660253882408142f);
}

TEST(Dct4KernelCache, ConcurrentFirstRequestsShareOneInstance) {
    auto check = [](auto zero) {
        using T = decltype(zero);
        for (std::size_t n : kCachedLengths) {
            std::vector<const DctExecutor<T>*> seen(16, nullptr);
            testing::run_together(seen.size(), [&](std::size_t i) { seen[i] = cached_dct4<T>(n).get(); });
            for (const auto* kernel : seen) EXPECT_EQ(kernel, seen[0]) << n;
            EXPECT_EQ(seen[0]->length(), n);
        }
        for (std::size_t n : {0, 15, 21, 25, 31, 33, 64}) {
            auto none = cached_dct4_kernel<T>(n);
            ASSERT_TRUE(none.has_value());
            EXPECT_EQ(*none, nullptr) << n;
        }
    };
    check(0.0);
    check(0.0f);
    EXPECT_NE(static_cast<const void*>(cached_dct4<float>(6).get()),
              static_cast<const void*>(cached_dct4<double>(6).get()));
}

}  // namespace
}  // namespace velta
