// The odd-radix and co-prime DCT-III executors beyond what every composite
// shows (test_type3_composites.cpp): the radix-5 scheme as written bit for
// bit, the radices' factors, their twiddles, the co-prime index tables, and
// the construction failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "composite_checks.hpp"
#include "kernel_checks.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type3/coprime.hpp"
#include "type3/mixed_radix3.hpp"
#include "type3/mixed_radix5.hpp"
#include "type3/mixed_radix7.hpp"
#include "type3/mixed_radix9.hpp"

namespace velta {
namespace {

using testing::direct_sum;
using testing::sample_input;

template <class T>
std::shared_ptr<testing::DirectSum<T>> direct_dct3(std::size_t n, std::size_t scratch = 0) {
    return direct_sum<T>(TransformType::Dct3, n, scratch);
}

// (cos, sin) of pi times the double quotient q / (2N), the double values
// rounded to T: the twiddles of the odd radices.
template <class T>
Complex<T> twiddle(std::size_t q, std::size_t big_n) {
    const double argument = static_cast<double>(q) / (2.0 * static_cast<double>(big_n));
    return {static_cast<T>(testing::mpfr_trig_pi<double>(true, argument)),
            static_cast<T>(testing::mpfr_trig_pi<double>(false, argument))};
}

// The radix-5 scheme exactly as written out, with its listed constants.
template <class T>
std::vector<T> plain_radix5(std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t big_n = x.size();
    const std::size_t n = big_n / 5;
    const T c1 = T(0.8090169943749473), c2 = T(0.30901699437494723);
    const T s1 = T(0.5877852522924732), s2 = T(0.9510565162951536);
    std::vector<T> w(big_n);
    T* z = w.data();
    T* c[2] = {z + n, z + 2 * n};
    T* s[2] = {z + 3 * n, z + 4 * n};
    z[0] = x[0] - x[2 * n] + x[4 * n];
    c[0][0] = x[0] + c1 * x[2 * n] + c2 * x[4 * n];
    c[1][0] = x[0] - c2 * x[2 * n] - c1 * x[4 * n];
    s[0][0] = s2 * x[n] + s1 * x[3 * n];
    s[1][0] = s1 * x[n] - s2 * x[3 * n];
    const std::vector<T> first{z[0], c[0][0], c[1][0], s[0][0], s[1][0]};
    for (std::size_t i = 1; i < n; ++i) {
        const T u1 = x[2 * n + i] + x[2 * n - i], u2 = x[4 * n + i] + x[4 * n - i];
        const T v1 = x[2 * n + i] - x[2 * n - i], v2 = x[4 * n + i] - x[4 * n - i];
        z[i] = x[i] - u1 + u2;
        const T a[2] = {x[i] + c1 * u1 + c2 * u2, x[i] - c2 * u1 - c1 * u2};
        const T b[2] = {-s1 * v1 - s2 * v2, -s2 * v1 + s1 * v2};
        for (std::size_t m = 0; m < 2; ++m) {
            const Complex<T> t = twiddle<T>((4 - 2 * m) * i, big_n);
            c[m][i] = a[m] * t.re - b[m] * t.im;
            s[m][n - i] = a[m] * t.im + b[m] * t.re;
        }
    }
    EXPECT_TRUE(inner.execute(w));
    std::vector<T> y(big_n);
    const T h = x[0] * T(0.5);
    for (std::size_t i = 0; i < n; ++i) {
        T a[2], b[2];
        for (std::size_t m = 0; m < 2; ++m) {
            a[m] = (c[m][i] + first[1 + m] * T(0.5)) - h;
            const T sum = s[m][i] + first[3 + m] * T(0.5);
            b[m] = i % 2 ? -sum : sum;
        }
        y[5 * i] = a[0] + b[0];
        y[5 * i + 1] = a[1] + b[1];
        y[5 * i + 2] = (z[i] + first[0] * T(0.5)) - h;
        y[5 * i + 3] = a[1] - b[1];
        y[5 * i + 4] = a[0] - b[0];
    }
    return y;
}

template <class T>
void check_radix5_as_written() {
    for (std::size_t inner_length : {1, 2, 3, 4, 7, 16}) {
        SCOPED_TRACE(inner_length);
        auto inner = direct_dct3<T>(inner_length);
        const auto executor = *Dct3MixedRadix5<T>::create(inner);
        const auto x = sample_input<T>(5 * inner_length, static_cast<std::uint32_t>(inner_length));
        std::vector<T> y(x.size());
        ASSERT_TRUE(executor->execute_out_of_place(x, y));
        testing::expect_same_bits(y, plain_radix5<T>(x, *inner));
    }
}

TEST(Dct3OddRadix, Radix5IsTheSchemeAsWrittenBitForBit) {
    check_radix5_as_written<double>();
    check_radix5_as_written<float>();
}

// Every factor the folding gives is cos or sin of pi t / (2r), sign included,
// and the single constants are the nearest singles of the exact values.
template <class Radix>
void check_factors() {
    using dct3_odd_radix::Factor;
    constexpr std::size_t r = Radix::r;
    auto value = [](Factor f) -> double {
        const double magnitude = f.kind == Factor::Kind::Zero  ? 0
                                 : f.kind == Factor::Kind::One ? 1
                                 : f.kind == Factor::Kind::Cos ? Radix::cos[f.a - 1]
                                                               : Radix::sin[f.a - 1];
        return f.negative ? -magnitude : magnitude;
    };
    const double pi = std::numbers::pi;
    for (long t = -4 * static_cast<long>(r); t <= 8 * static_cast<long>(r); ++t) {
        SCOPED_TRACE("r=" + std::to_string(r) + " t=" + std::to_string(t));
        EXPECT_NEAR(value(dct3_odd_radix::cosine(r, t)), std::cos(pi * t / (2.0 * r)), 1e-14);
        EXPECT_NEAR(value(dct3_odd_radix::sine(r, t)), std::sin(pi * t / (2.0 * r)), 1e-14);
    }
    for (std::size_t a = 1; a <= (r - 1) / 2; ++a) {
        EXPECT_EQ(static_cast<float>(Radix::cos[a - 1]), testing::rounded_trig_pi<float>(true, long(a), long(r)));
        EXPECT_EQ(static_cast<float>(Radix::sin[a - 1]), testing::rounded_trig_pi<float>(false, long(a), long(r)));
    }
}

TEST(Dct3OddRadix, FactorsFoldOntoTheRadixConstants) {
    check_factors<Dct3Radix3>();
    check_factors<Dct3Radix5>();
    check_factors<Dct3Radix7>();
    check_factors<Dct3Radix9>();
}

TEST(Dct3OddRadix, TwiddlesOfRadix5AtTen) {
    const auto executor = *Dct3MixedRadix5<double>::create(direct_dct3<double>(2));
    const auto& radix = dynamic_cast<const Dct3MixedRadix5<double>&>(*executor);
    const std::vector<Complex<double>> table(radix.twiddles().begin(), radix.twiddles().end());
    const std::vector<Complex<double>> expected{{1, 0}, twiddle<double>(4, 10), {1, 0}, twiddle<double>(2, 10)};
    EXPECT_EQ(table, expected);
    // The table is not the radix's constants: cos(pi/5) here is the correctly rounded one.
    EXPECT_EQ(table[1].re, 0.8090169943749475);
}

// An impulse at x[n] gives cos(pi (2k+1) / (2r)) in output k.
template <class T, class Radix>
void check_impulse_at_inner_length() {
    constexpr std::size_t r = Radix::r;
    for (std::size_t n : {1, 3, 4}) {
        const auto executor = *Dct3OddRadix<T, Radix>::create(direct_dct3<T>(n));
        std::vector<T> x(r * n, T(0));
        x[n] = T(1);
        ASSERT_TRUE(executor->execute(x));
        for (std::size_t k = 0; k < r * n; ++k)
            EXPECT_NEAR(x[k], double(reference::cos_pi_ratio(2 * k + 1, 2 * r)), sizeof(T) == 8 ? 1e-15 : 1e-6)
                << "r=" << r << " n=" << n << " X" << k;
    }
}

TEST(Dct3OddRadix, ImpulseAtTheInnerLength) {
    check_impulse_at_inner_length<double, Dct3Radix3>();
    check_impulse_at_inner_length<double, Dct3Radix5>();
    check_impulse_at_inner_length<double, Dct3Radix7>();
    check_impulse_at_inner_length<float, Dct3Radix9>();
}

TEST(Dct3OddRadix, LengthAndScratchFollowTheInnerExecutor) {
    auto inner = direct_dct3<double>(12, 5);
    const auto executor = *Dct3MixedRadix7<double>::create(inner);
    EXPECT_EQ(executor->length(), 84u);
    EXPECT_EQ(executor->scratch_length(), 84u + 5u);
    // An empty buffer runs no block; a larger scratch lends the inner exactly its own.
    std::vector<double> empty;
    std::vector<double> scratch(100);
    ASSERT_TRUE(executor->execute_with_scratch(empty, scratch));
    EXPECT_EQ(inner->calls(), 0);
    std::vector<double> data(84, 1.0);
    ASSERT_TRUE(executor->execute_with_scratch(data, scratch));
    EXPECT_EQ(inner->lent_scratch(), 5u);
}

template <class Radix>
std::string radix_failure(std::size_t inner_length) {
    return testing::assertion_text(
        [inner_length] { (void)Dct3OddRadix<double, Radix>::create(direct_dct3<double>(inner_length)); });
}

// A length r n beyond the size type is a broken internal precondition; a
// table or scratch that cannot be had is an error value, the inner released.
TEST(Dct3OddRadix, ConstructionFailures) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    const std::size_t wrapping = most / 2 + 1;  // 2^63: r times it wraps to 2^63
    const std::string values = "\n  left: " + std::to_string(wrapping) + "\n right: ";
    EXPECT_EQ(radix_failure<Dct3Radix3>(wrapping),
              "DCT-III Mixed-Radix-3 length DCTs must be third of DCT-III" + values + std::to_string(wrapping / 3));
    EXPECT_EQ(radix_failure<Dct3Radix5>(wrapping),
              "DCT-III Mixed-Radix-5 inner DCT-III length must be N / 5" + values + std::to_string(wrapping / 5));
    EXPECT_EQ(radix_failure<Dct3Radix7>(wrapping),
              "DCT-III Mixed-Radix-7 inner DCT-III length must be N / 7" + values + std::to_string(wrapping / 7));
    EXPECT_EQ(radix_failure<Dct3Radix9>(wrapping),
              "DCT-III Mixed-Radix-9 inner DCT-III length must be N / 9" + values + std::to_string(wrapping / 9));

    const std::size_t huge = std::size_t{1} << 59;
    auto inner = direct_dct3<double>(huge);
    EXPECT_EQ(Dct3MixedRadix3<double>::create(inner).error(), DctError::out_of_memory(huge));
    EXPECT_EQ(Dct3MixedRadix9<double>::create(inner).error(), DctError::out_of_memory(4 * huge));
    EXPECT_EQ(inner.use_count(), 1);
    auto greedy = direct_dct3<double>(4, most - 5);
    EXPECT_EQ(Dct3MixedRadix3<double>::create(greedy).error(), DctError::size_overflow(12, most - 5));
    EXPECT_EQ(greedy.use_count(), 1);
}

TEST(Dct3Coprime, IndexTablesOfFiveByThree) {
    const auto maps = build_dct3_coprime_index_maps(5, 3);
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->first, (Table<std::int32_t>{0, 3, 6, 9, 12, 5, 8, 11, 14, -13, 10, 13, -14, -11, -8}));
    EXPECT_EQ(maps->second, (Table<std::uint32_t>{0, 3, 6, 9, 12, 5, 2, 1, 4, 7, 10, 7, 4, 1, 2}));
    EXPECT_EQ(maps->output, (Table<std::uint32_t>{0, 4, 8, 11, 13, 12, 9, 7, 5, 2, 1, 3, 6, 10, 14}));
    EXPECT_EQ(maps->row_length, 5u);
}

TEST(Dct3Coprime, TheLongerInnerExecutorMakesTheRows) {
    for (auto [a, b] : std::vector<std::pair<std::size_t, std::size_t>>{{15, 17}, {17, 15}}) {
        const auto executor = *Dct3Coprime<double>::create(direct_dct3<double>(a), direct_dct3<double>(b));
        const auto& coprime = dynamic_cast<const Dct3Coprime<double>&>(*executor);
        EXPECT_EQ(coprime.width(), 17u);
        EXPECT_EQ(coprime.height(), 15u);
        EXPECT_EQ(coprime.length(), 255u);
    }
    EXPECT_EQ(testing::assertion_text(
                  [] { (void)Dct3Coprime<double>::create(direct_dct3<double>(4), direct_dct3<double>(6)); }),
              "Internal error: co-prime DCT-III called on non-coprime dimensions 6x4");
}

// Three buffers of N and the larger inner scratch: two of N do not do.
TEST(Dct3Coprime, ScratchAndSizes) {
    auto longer = direct_dct3<float>(5, 2);
    auto shorter = direct_dct3<float>(3, 7);
    const auto executor = *Dct3Coprime<float>::create(longer, shorter);
    EXPECT_EQ(executor->scratch_length(), 3u * 15u + 7u);
    std::vector<float> data(15, 1.0f);
    std::vector<float> two(2 * 15 + 7);
    EXPECT_EQ(executor->execute_with_scratch(data, two).error(), DctError::invalid_scratch_size(52, 37));
    std::vector<float> sixteen(16);
    EXPECT_EQ(executor->execute_with_scratch(sixteen, two).error(), DctError::invalid_size_multiplier(16, 15));
    std::vector<float> empty;
    std::vector<float> enough(52);
    ASSERT_TRUE(executor->execute_with_scratch(empty, enough));
    EXPECT_EQ(longer->calls() + shorter->calls(), 0);
    ASSERT_TRUE(executor->execute_with_scratch(data, enough));
    EXPECT_EQ(longer->lent_scratch(), 2u);
    EXPECT_EQ(shorter->lent_scratch(), 7u);

    // A product beyond the tables' 31 bits: SizeOverflow, both inner handles released.
    auto wide = direct_dct3<float>(65537);
    auto tall = direct_dct3<float>(65536);
    EXPECT_EQ(Dct3Coprime<float>::create(wide, tall).error(), DctError::size_overflow(65537, 65536));
    EXPECT_EQ(wide.use_count(), 1);
    EXPECT_EQ(tall.use_count(), 1);
}

}  // namespace
}  // namespace velta
