// The odd-radix and co-prime DCT-III executors beyond what every composite
// shows (test_type3_composites.cpp): each radix's scheme as written bit for
// bit with its listed constants, the radices' factors, their twiddles, the
// co-prime index tables, and the construction failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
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

// The constants of each radix with every listed digit: cos and sin of
// a pi / r for a = 1 .. (r-1)/2 (most of them on purpose not the nearest
// doubles; the singles are these rounded).
struct RadixConstants {
    std::size_t r;
    std::vector<double> cos, sin;
};

const RadixConstants kRadixConstants[] = {
    {3, {0.5}, {0.8660254037844386}},
    {5, {0.8090169943749473, 0.30901699437494723}, {0.5877852522924732, 0.9510565162951536}},
    {7,
     {0.900968867902419, 0.6234898018587334, 0.2225209339563141},
     {0.43388373911755823, 0.7818314824680299, 0.9749279121818237}},
    {9,
     {0.9396926207859083, 0.7660444431189778, 0.5, 0.17364817766692972},
     {0.3420201433256689, 0.6427876096865396, 0.8660254037844392, 0.9848077530122081}},
};

// cos (or sin) of pi num / den as the scheme of radix r uses it: 0 and +-1
// exact, any other value the radix's constant of that magnitude (found by
// value), with the sign of the exact value.
template <class T>
T radix_factor(const RadixConstants& radix, bool cosine, std::uint64_t num, std::uint64_t den) {
    const reference::Real exact = cosine ? reference::cos_pi_ratio(num, den) : reference::sin_pi_ratio(num, den);
    const reference::Real magnitude = std::fabs(exact);
    if (magnitude < 1e-12L) return T(0);
    if (std::fabs(magnitude - 1) < 1e-12L) return exact > 0 ? T(1) : T(-1);
    for (std::uint64_t a = 1; a <= radix.cos.size(); ++a) {
        for (bool of_cosine : {true, false}) {
            const reference::Real value =
                of_cosine ? reference::cos_pi_ratio(a, radix.r) : reference::sin_pi_ratio(a, radix.r);
            if (std::fabs(value - magnitude) < 1e-12L) {
                const T constant = static_cast<T>(of_cosine ? radix.cos[a - 1] : radix.sin[a - 1]);
                return exact > 0 ? constant : -constant;
            }
        }
    }
    ADD_FAILURE() << "no constant of radix " << radix.r << " for " << num << "/" << den;
    return T(0);
}

// sum + f v, a sum not started yet being f v; no term for f = 0.
template <class T>
void add_term(T& sum, bool& started, T f, T v) {
    if (f == T(0)) return;
    sum = started ? sum + f * v : f * v;
    started = true;
}

// The odd-radix scheme exactly as written out, for any of the radices, with
// the listed constants: the rows, one inner run, the outputs.
template <class T>
std::vector<T> plain_odd_radix(const RadixConstants& radix, std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t r = radix.r;
    const std::size_t c = (r - 1) / 2;
    const std::size_t big_n = x.size();
    const std::size_t n = big_n / r;
    auto cos_pi = [&](std::uint64_t num, std::uint64_t den) { return radix_factor<T>(radix, true, num, den); };
    auto sin_pi = [&](std::uint64_t num, std::uint64_t den) { return radix_factor<T>(radix, false, num, den); };
    std::vector<T> w(big_n);
    auto z = [&](std::size_t i) -> T& { return w[i]; };
    auto cos_row = [&](std::size_t m, std::size_t i) -> T& { return w[(1 + m) * n + i]; };
    auto sin_row = [&](std::size_t m, std::size_t i) -> T& { return w[(1 + c + m) * n + i]; };
    // i = 0.
    z(0) = x[0];
    for (std::size_t q = 1; q <= c; ++q) z(0) = q % 2 ? z(0) - x[2 * q * n] : z(0) + x[2 * q * n];
    for (std::size_t m = 0; m < c; ++m) {
        const std::size_t p = 2 * m + 1;
        bool started = true;
        cos_row(m, 0) = x[0];
        for (std::size_t q = 1; q <= c; ++q) add_term(cos_row(m, 0), started, cos_pi(q * p, r), x[2 * q * n]);
        started = false;
        for (std::size_t k = 0; k < c; ++k)
            add_term(sin_row(m, 0), started, cos_pi((2 * k + 1) * p, 2 * r), x[(2 * k + 1) * n]);
    }
    std::vector<T> first(w.begin(), w.end());
    for (std::size_t i = 1; i < n; ++i) {
        std::vector<T> u(c + 1), v(c + 1);
        for (std::size_t q = 1; q <= c; ++q) {
            u[q] = x[2 * q * n + i] + x[2 * q * n - i];
            v[q] = x[2 * q * n + i] - x[2 * q * n - i];
        }
        z(i) = x[i];
        for (std::size_t q = 1; q <= c; ++q) z(i) = q % 2 ? z(i) - u[q] : z(i) + u[q];
        for (std::size_t m = 0; m < c; ++m) {
            const std::size_t p = 2 * m + 1;
            T a = x[i], b = T(0);
            bool a_started = true, b_started = false;
            for (std::size_t q = 1; q <= c; ++q) {
                add_term(a, a_started, cos_pi(q * p, r), u[q]);
                add_term(b, b_started, -sin_pi(q * p, r), v[q]);
            }
            const Complex<T> t = twiddle<T>((r - p) * i, big_n);
            cos_row(m, i) = a * t.re - b * t.im;
            sin_row(m, n - i) = a * t.im + b * t.re;
        }
    }
    EXPECT_TRUE(inner.execute(w));
    std::vector<T> y(big_n);
    const T h = x[0] * T(0.5);
    for (std::size_t i = 0; i < n; ++i) {
        y[r * i + c] = (w[i] + first[0] * T(0.5)) - h;
        for (std::size_t m = 0; m < c; ++m) {
            const T a = (cos_row(m, i) + first[(1 + m) * n] * T(0.5)) - h;
            const T sum = sin_row(m, i) + first[(1 + c + m) * n] * T(0.5);
            const T b = i % 2 ? -sum : sum;
            y[r * i + m] = a + b;
            y[r * i + r - 1 - m] = a - b;
        }
    }
    return y;
}

template <class T, class Radix>
void check_odd_radix_as_written(const RadixConstants& radix) {
    ASSERT_EQ(radix.r, Radix::r);
    for (std::size_t inner_length : {1, 2, 3, 4, 7, 16}) {
        SCOPED_TRACE(::testing::Message() << "radix " << radix.r << ", inner length " << inner_length << ", "
                                          << sizeof(T) * 8 << "-bit");
        auto inner = direct_dct3<T>(inner_length);
        const auto executor = *Dct3OddRadix<T, Radix>::create(inner);
        const auto x = sample_input<T>(radix.r * inner_length, static_cast<std::uint32_t>(inner_length));
        std::vector<T> y(x.size());
        ASSERT_TRUE(executor->execute_out_of_place(x, y));
        testing::expect_same_bits(y, plain_odd_radix<T>(radix, x, *inner));
    }
}

// The listed constants bit for bit, through every output they reach.
TEST(Dct3OddRadix, EachRadixIsTheSchemeAsWrittenBitForBit) {
    const auto& [three, five, seven, nine] = kRadixConstants;
    check_odd_radix_as_written<double, Dct3Radix3>(three);
    check_odd_radix_as_written<float, Dct3Radix3>(three);
    check_odd_radix_as_written<double, Dct3Radix5>(five);
    check_odd_radix_as_written<float, Dct3Radix5>(five);
    check_odd_radix_as_written<double, Dct3Radix7>(seven);
    check_odd_radix_as_written<float, Dct3Radix7>(seven);
    check_odd_radix_as_written<double, Dct3Radix9>(nine);
    check_odd_radix_as_written<float, Dct3Radix9>(nine);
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
