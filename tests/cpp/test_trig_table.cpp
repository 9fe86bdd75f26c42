// The table generator against the library's own sincospi, cospi and tanpi,
// bit for bit: every table the DCT-II, DST-II, DCT-III, DCT-IV and IMDCT
// planners build for a length N <= 65536 and for a few lengths up to 2^21
// whose denominators pass 2^22, in both precisions, each entry's argument
// formed as that table's builder forms it. With VELTA_SLOW_TESTS=0 (the
// sanitizer run) a sample of the lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "trig_table.hpp"
#include "trigonometry.hpp"

namespace {

using velta::FractionSequence;
using velta::SinCos;
using velta::TanCos;

bool slow_tests() {
    const char* value = std::getenv("VELTA_SLOW_TESTS");
    return value == nullptr || std::string(value) != "0";
}

template <class T>
bool same(T a, T b) {
    // The bits as one integer: a call of memcmp per value took a third of the sweeps.
    using Bits = std::conditional_t<sizeof(T) == sizeof(std::uint64_t), std::uint64_t, std::uint32_t>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}
template <class T>
bool same(SinCos<T> a, SinCos<T> b) {
    return same(a.sin, b.sin) && same(a.cos, b.cos);
}
template <class T>
bool same(TanCos<T> a, TanCos<T> b) {
    return same(a.tan, b.tan) && same(a.cos, b.cos);
}

// Mismatches from any thread: counted, the first few described.
struct Mismatches {
    std::atomic<std::size_t> count{0};
    std::atomic<std::size_t> entries{0};
    std::mutex mutex;
    std::vector<std::string> first;

    void add(const char* table, std::size_t n, std::size_t j) {
        if (count.fetch_add(1) >= 10) return;
        const std::lock_guard lock(mutex);
        first.push_back(std::string(table) + ", N = " + std::to_string(n) + ", entry " + std::to_string(j));
    }

    void expect_none() const {
        EXPECT_EQ(count.load(), 0u);
        for (const std::string& text : first) ADD_FAILURE() << text;
    }
};

// Runs `generate(store)` and checks that it stores entries 0 ... count-1 in
// turn, each with the value expected(j).
template <class Value, class Generate, class Expected>
void compare(const char* table, std::size_t n, std::size_t count, Generate generate, Expected expected,
             Mismatches& mismatches) {
    std::size_t stored = 0;
    generate([&](std::size_t j, Value value) {
        if (j != stored || !same(value, expected(j))) mismatches.add(table, n, j);
        ++stored;
    });
    if (stored != count) mismatches.add(table, n, stored);
    mismatches.entries += count;
}

// A table whose builder leaves the arguments to the generator (the doubles
// nearest the fractions, rounded to T), against sincospi at the argument of
// its builder's formula.
template <class T, class Argument>
void sincospi_nearest(const char* table, std::size_t n, std::size_t count, FractionSequence f, Argument argument,
                      Mismatches& mismatches) {
    compare<SinCos<T>>(
        table, n, count, [&](auto store) { velta::sincospi_table<T>(count, f, store); },
        [&](std::size_t j) { return velta::sincospi(static_cast<T>(argument(j))); }, mismatches);
}

// sincospi(k (-2)/(4M)), k < M, the quarter-sample twiddles of a hub length M.
template <class T>
std::vector<SinCos<T>> quarter_sample_references(std::size_t m) {
    std::vector<SinCos<T>> references(m);
    const double four_m = 4.0 * static_cast<double>(m);
    for (std::size_t k = 0; k < m; ++k) references[k] = velta::sincospi(static_cast<T>((static_cast<double>(k) * -2.0) / four_m));
    return references;
}

// Every table of length n, in the precision T. The quarter-sample arguments
// of n are those of a multiple M = stride n at every stride-th entry, whose
// references are given.
template <class T>
void check_length(std::size_t n, const std::vector<SinCos<T>>& quarter_sample, std::size_t stride,
                  Mismatches& mismatches) {
    constexpr bool single = std::is_same_v<T, float>;
    const auto big_n = static_cast<std::uint64_t>(n);
    const auto m = static_cast<std::int64_t>(n);

    const double four_n = 4.0 * static_cast<double>(n);
    // Split radix, N a power of two: sincospi((2j+1)(-2)/(4N)), j < N/4.
    if (std::has_single_bit(n) && n >= 4) {
        sincospi_nearest<T>(
            "split radix", n, n / 4, {-4, -2, 4 * big_n},
            [&](std::size_t j) { return (static_cast<double>(2 * j + 1) * -2.0) / four_n; }, mismatches);
    }
    // The FFT-based executors' twiddles: sincospi(k (-2)/(4N)), k < N.
    compare<SinCos<T>>(
        "quarter sample", n, n, [&](auto store) { velta::sincospi_table<T>(n, {-2, 0, 4 * big_n}, store); },
        [&](std::size_t k) { return quarter_sample[k * stride]; }, mismatches);
    // DST-II radix 3, N = 3M <= 24: sincospi(-2 (3 (2k+1))/(36M)), k < N.
    if (n % 3 == 0 && n <= 24) {
        sincospi_nearest<T>(
            "DST-II radix 3", n, n, {-2, -1, 2 * big_n},
            [&](std::size_t k) { return (-2.0 * (3.0 * static_cast<double>(2 * k + 1))) / (12.0 * static_cast<double>(n)); },
            mismatches);
    }

    // Mixed radix 2, for an even N with none of the factors 3, 5, 7, 11 and 13
    // and at most four factors 2 or below 1000: cospi((2j+1)/(2N)), j < N/2,
    // the argument a product with c = 1/(2N): c (2j+1) in double, ((2j) + 1) c
    // in single precision.
    const bool small_factor = m % 3 == 0 || m % 5 == 0 || m % 7 == 0 || m % 11 == 0 || m % 13 == 0;
    if (n % 2 == 0 && !small_factor && (std::countr_zero(n) <= 4 || n < 1000)) {
        const double c = 1.0 / (2.0 * static_cast<double>(n));
        const auto argument = [c](std::size_t j) {
            if constexpr (single) {
                return (static_cast<float>(2 * j) + 1.0f) * static_cast<float>(c);
            } else {
                return c * static_cast<double>(2 * j + 1);
            }
        };
        compare<T>(
            "mixed radix 2", n, n / 2,
            [&](auto store) { velta::cospi_table<T>(n / 2, {2, 1, 2 * big_n}, argument, store); },
            [&](std::size_t j) { return velta::cospi(argument(j)); }, mismatches);
    }

    // Mixed radix 6, 6 | N: sincospi((f k)/(2N)), f = 2i+1, i < N/6, k = 1, 2, 3, 5,
    // every operation in the sample precision.
    if (n % 6 == 0) {
        const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
        for (const std::int64_t k : {1, 2, 3, 5}) {
            const auto argument = [&](std::size_t i) { return T((static_cast<T>(2 * i + 1) * static_cast<T>(k)) / two_n); };
            compare<SinCos<T>>(
                "mixed radix 6", n, n / 6,
                [&](auto store) { velta::sincospi_table<T>(n / 6, {2 * k, k, 2 * big_n}, argument, store); },
                [&](std::size_t i) { return velta::sincospi(argument(i)); }, mismatches);
        }
    }

    // Odd radix p, the first of 6, 9, 3, 5, 7, 11, 13 that divides N unless it
    // is 6: tanpi and cospi of (2u)/(2N), u = 1 ... c(N/p - 1), c = (p-1)/2,
    // the quotient in the sample precision (2N formed in double, then rounded).
    for (const std::int64_t p : {6, 9, 3, 5, 7, 11, 13}) {
        if (m % p != 0) continue;
        if (p == 6) break;
        const std::size_t count = static_cast<std::size_t>((p - 1) / 2 * (m / p - 1));
        const T denominator = static_cast<T>(2.0 * static_cast<double>(n));
        const auto argument = [&](std::size_t j) { return static_cast<T>(2 * (j + 1)) / denominator; };
        const FractionSequence f{2, 2, 2 * big_n};
        compare<TanCos<T>>(
            "odd radix", n, count,
            [&](auto store) {
                if constexpr (single) {
                    velta::tanpi_cospi_table<T>(count, f, argument, store);
                } else {
                    velta::tanpi_cospi_table<T>(count, f, store);
                }
            },
            [&](std::size_t j) { return TanCos<T>{velta::tanpi(argument(j)), velta::cospi(argument(j))}; }, mismatches);
        break;
    }
}

// sincospi at +a/(2N), a < N, from the quarter-sample reference of a when the
// argument is the negation of that reference's argument (sin and cos are odd
// and even, and correctly rounded), else the function's call.
template <class T>
SinCos<T> sincospi_half_fraction(T argument, std::size_t a, std::size_t n, const std::vector<SinCos<T>>& quarter_sample,
                                 std::size_t stride) {
    const T mirrored = static_cast<T>((static_cast<double>(a) * -2.0) / (4.0 * static_cast<double>(n)));
    if (!same(argument, static_cast<T>(-mirrored))) return velta::sincospi(argument);
    const SinCos<T> reference = quarter_sample[a * stride];
    return {-reference.sin, reference.cos};
}

// The tables of the DCT-III, DCT-IV and IMDCT planners for a length n: the
// odd-radix rows of the first radix that divides n; otherwise the DCT-IV's
// radix-2 pairs (for every even n, and the even kernels up to 32) and its
// FFT-even rows (n a multiple of 4 but no power of two).
template <class T>
void check_other_kinds(std::size_t n, const std::vector<SinCos<T>>& quarter_sample, std::size_t stride,
                       Mismatches& mismatches) {
    const auto big_n = static_cast<std::uint64_t>(n);
    const double four_n = 4.0 * static_cast<double>(n);
    const double eight_n = 8.0 * static_cast<double>(n);

    // DCT-IV radix p: for each multiplier c = 1 ... (p-1)/2, sincospi at
    // ((i + 1/2) c) / N, i < N/p, every operation in the sample precision.
    const std::size_t dct4_radices[] = {9, 7, 5, 11, 13, 17, 19, 3};
    const auto radix = std::find_if(std::begin(dct4_radices), std::end(dct4_radices), [n](std::size_t p) { return n % p == 0; });
    if (radix != std::end(dct4_radices)) {
        const std::size_t rows = n / *radix;
        for (std::size_t c = 1; c <= (*radix - 1) / 2; ++c) {
            const auto argument = [&](std::size_t i) {
                return ((static_cast<T>(i) + T(0.5)) * static_cast<T>(c)) / static_cast<T>(n);
            };
            const auto step = static_cast<std::int64_t>(c);
            compare<SinCos<T>>(
                "DCT-IV odd radix", n, rows,
                [&](auto store) { velta::sincospi_table<T>(rows, {2 * step, step, 2 * big_n}, argument, store); },
                [&](std::size_t i) { return sincospi_half_fraction<T>(argument(i), (2 * i + 1) * c, n, quarter_sample, stride); },
                mismatches);
        }
    }
    if (n % 2 == 0 && (radix == std::end(dct4_radices) || n <= 32)) {
        // sincospi(((2j+1) * -2) / (8N)), j < N/2.
        sincospi_nearest<T>(
            "DCT-IV radix 2", n, n / 2, {-4, -2, 8 * big_n},
            [&](std::size_t j) { return (static_cast<double>(2 * j + 1) * -2.0) / eight_n; }, mismatches);
    }
    if (n % 4 == 0 && radix == std::end(dct4_radices) && !std::has_single_bit(n)) {
        // sincospi((3k * -2) / (4N)), k < N, and sincospi(((2k+1) * -2) / (8N)) at the even k, then the odd k.
        sincospi_nearest<T>(
            "DCT-IV FFT even, 3k", n, n, {-6, 0, 4 * big_n},
            [&](std::size_t k) { return (static_cast<double>(3 * k) * -2.0) / four_n; }, mismatches);
        for (const std::size_t parity : {0, 1}) {
            sincospi_nearest<T>(
                "DCT-IV FFT even, 2k+1", n, n / 2, {-8, -2 - 4 * static_cast<std::int64_t>(parity), 8 * big_n},
                [&](std::size_t m) { return (static_cast<double>(4 * m + 2 * parity + 1) * -2.0) / eight_n; },
                mismatches);
        }
    }

    if constexpr (std::is_same_v<T, double>) {
        // DCT-III radix r, the first of 9, 7, 5, 3 that divides N: sincospi in
        // double at ((r-1-2m) j) / (2N), m < r/2, j < N/r (rounded to single
        // for the single tables).
        for (const std::size_t r : {9, 7, 5, 3}) {
            if (n % r != 0) continue;
            for (std::size_t m = 0; m < r / 2; ++m) {
                const std::size_t c = r - 1 - 2 * m;
                const auto argument = [&](std::size_t j) {
                    return (static_cast<double>(c) * static_cast<double>(j)) / (2.0 * static_cast<double>(n));
                };
                compare<SinCos<double>>(
                    "DCT-III odd radix", n, n / r,
                    [&](auto store) {
                        velta::sincospi_table<double>(n / r, {static_cast<std::int64_t>(c), 0, 2 * big_n}, store);
                    },
                    [&](std::size_t j) { return sincospi_half_fraction<double>(argument(j), c * j, n, quarter_sample, stride); },
                    mismatches);
            }
            break;
        }
        // IMDCT of even N >= 4: sincospi in double at 1/(8N) + (1/N) i, i < N/2,
        // each division done once (rounded to single for the single tables).
        if (n % 2 == 0 && n >= 4) {
            const double first = 1.0 / (8.0 * static_cast<double>(n));
            const double step = 1.0 / static_cast<double>(n);
            const auto argument = [&](std::size_t i) { return first + step * static_cast<double>(i); };
            compare<SinCos<double>>(
                "IMDCT", n, n / 2,
                [&](auto store) { velta::sincospi_table<double>(n / 2, {8, 1, 8 * big_n}, argument, store); },
                [&](std::size_t i) { return velta::sincospi(argument(i)); }, mismatches);
        }
    }
}

// The lengths checked, every length up to 65536 or a sample of them, each
// with its hub: the largest multiple of it up to 65536 (in the sample, the
// length itself). Hubs with their lengths, the largest hub first.
std::vector<std::vector<std::size_t>> lengths_by_hub() {
    constexpr std::size_t largest = 65536;
    std::vector<std::vector<std::size_t>> hubs(largest + 1);
    for (std::size_t n = 1; n <= largest; ++n) {
        if (slow_tests()) {
            hubs[largest / n * n].push_back(n);
        } else if (n <= 64 || std::has_single_bit(n) || n % 331 == 0) {
            hubs[n].push_back(n);
        }
    }
    std::erase_if(hubs, [](const std::vector<std::size_t>& lengths) { return lengths.empty(); });
    std::reverse(hubs.begin(), hubs.end());
    return hubs;
}

template <class T>
void check_all_lengths() {
    const std::vector<std::vector<std::size_t>> hubs = lengths_by_hub();
    Mismatches mismatches;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> lengths{0};
    auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < hubs.size();) {
            const std::size_t hub = *std::max_element(hubs[i].begin(), hubs[i].end());
            const std::vector<SinCos<T>> references = quarter_sample_references<T>(hub);
            for (const std::size_t n : hubs[i]) {
                check_length<T>(n, references, hub / n, mismatches);
                check_other_kinds<T>(n, references, hub / n, mismatches);
            }
            lengths += hubs[i].size();
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (auto& thread : threads) thread = std::thread(run);
    run();
    for (auto& thread : threads) thread.join();
    std::printf("[ checked  ] %zu table entries of %zu lengths\n", mismatches.entries.load(), lengths.load());
    mismatches.expect_none();
}

// Tables at the edges of the generator's arithmetic: denominators far past
// the planners' (powers of two, and others up to 2^53 - 1, the largest it
// takes); fractions n/m within 2^-78 |n/m| of a point halfway between
// doubles (n 2^54 = m (2a + 1) + 1 or - 1), whose nearest double the
// arithmetic of short denominators would miss at these m; and arguments too
// far from their fractions for the Taylor step, for a short and for a long
// denominator. Each entry must still be the function's value at the argument,
// whether the table is given the arguments or forms the nearest ones itself.
template <class T>
void check_unusual_tables() {
    struct Case {
        const char* name;
        FractionSequence fractions;
        double stretch;  // the argument is the fraction times this
    };
    const Case cases[] = {
        {"denominator 2^45", {3, 1, std::uint64_t{1} << 45}, 1.0},
        {"denominator 2^30", {-5, 7, std::uint64_t{1} << 30}, 1.0},
        {"denominator 3 * 2^40 + 1", {1 << 30, 7, 3 * (std::uint64_t{1} << 40) + 1}, 1.0},
        {"denominator 2^53 - 1", {-(std::int64_t{1} << 30), 0, (std::uint64_t{1} << 53) - 1}, 1.0},
        {"next to halfway, n = 19764570", {1, 19764570 - 150, 23608631}, 1.0},
        {"next to halfway, n = 22978272", {1, 22978272 - 150, 23831687}, 1.0},
        {"next to halfway, n = 21911389", {1, 21911389 - 150, 24219575}, 1.0},
        {"arguments off their fractions", {2, 1, 1000}, 1.0 + 0x1p-21},
        {"arguments off their fractions, denominator 10^7 + 1", {20001, 1, 10000001}, 1.0 + 0x1p-21},
    };
    for (const Case& c : cases) {
        Mismatches mismatches;
        // j step + offset (j step alone without an offset, so that a zero keeps its sign).
        const auto argument = [&](std::size_t j) {
            double numerator = static_cast<double>(c.fractions.step) * static_cast<double>(j);
            if (c.fractions.offset != 0) numerator += static_cast<double>(c.fractions.offset);
            return static_cast<T>(numerator / static_cast<double>(c.fractions.denominator) * c.stretch);
        };
        compare<SinCos<T>>(
            c.name, 0, 300, [&](auto store) { velta::sincospi_table<T>(300, c.fractions, argument, store); },
            [&](std::size_t j) { return velta::sincospi(argument(j)); }, mismatches);
        compare<TanCos<T>>(
            c.name, 0, 300, [&](auto store) { velta::tanpi_cospi_table<T>(300, c.fractions, argument, store); },
            [&](std::size_t j) { return TanCos<T>{velta::tanpi(argument(j)), velta::cospi(argument(j))}; }, mismatches);
        if (c.stretch == 1.0) {
            compare<SinCos<T>>(
                c.name, 0, 300, [&](auto store) { velta::sincospi_table<T>(300, c.fractions, store); },
                [&](std::size_t j) { return velta::sincospi(argument(j)); }, mismatches);
        }
        mismatches.expect_none();
    }
    // An empty table stores nothing.
    velta::sincospi_table<T>(0, {1, 0, 2}, [](std::size_t, SinCos<T>) { ADD_FAILURE() << "stored into an empty table"; });
}

TEST(TrigTable, UnusualTablesStillMatchTheFunctions) {
    check_unusual_tables<double>();
    check_unusual_tables<float>();
}

// The tables of the cached DCT-II kernels: the split-radix pairs of 16 ... 512,
// sincospi(-(2j+1)/(2N)); the radix-3 rows of 27, 81 and 243, sincospi at f/(2n)
// and (f + f)/(2n); the radix-6 rows of 36 and 216, sincospi at (k f)/(2n),
// k = 1, 2, 3, 5; f = 2j+1, every operation in the sample precision.
template <class T>
void check_kernel_tables(Mismatches& mismatches) {
    auto check = [&](const char* table, std::size_t n, std::size_t count, FractionSequence f, auto argument) {
        compare<SinCos<T>>(
            table, n, count, [&](auto store) { velta::sincospi_table<T>(count, f, argument, store); },
            [&](std::size_t j) { return velta::sincospi(argument(j)); }, mismatches);
    };
    for (std::size_t n = 16; n <= 512; n *= 2) {
        check("split-radix kernel", n, n / 4, {-2, -1, 2 * n},
              [n](std::size_t j) { return -static_cast<T>(2 * j + 1) / static_cast<T>(2 * n); });
    }
    for (const std::size_t n : {27, 81, 243}) {
        const T twice_n = static_cast<T>(2 * n);
        check("radix-3 kernel", n, n / 3, {2, 1, 2 * n},
              [&](std::size_t m) { return static_cast<T>(2 * m + 1) / twice_n; });
        check("radix-3 kernel", n, n / 3, {4, 2, 2 * n}, [&](std::size_t m) {
            const T f = static_cast<T>(2 * m + 1);
            return (f + f) / twice_n;
        });
    }
    for (const std::size_t n : {36, 216}) {
        for (const std::int64_t k : {1, 2, 3, 5}) {
            check("radix-6 kernel", n, n / 6, {2 * k, k, 2 * n}, [&](std::size_t j) {
                return static_cast<T>(static_cast<std::size_t>(k) * (2 * j + 1)) / static_cast<T>(2 * n);
            });
        }
    }
}

TEST(TrigTable, KernelTablesMatchTheFunctions) {
    Mismatches mismatches;
    check_kernel_tables<double>(mismatches);
    check_kernel_tables<float>(mismatches);
    mismatches.expect_none();
}

TEST(TrigTable, DoubleTablesOfEveryLengthMatchTheFunctions) { check_all_lengths<double>(); }

// Lengths past the sweep, whose denominators pass 2^22: 2^20 (powers of two
// up to 2^23); 23 * 2^15, where the DCT-IV's radix-2 pairs, FFT-even rows and
// IMDCT twiddles divide by 8N = 23 * 2^18; 2^21 + 1 = 9 * 233017 (odd-radix
// tangents and DCT-III and DCT-IV rows of 2N); 2097156 = 12 * 174763
// (mixed radix 6 and every table of 4N and 8N past 2^23). A sample with
// VELTA_SLOW_TESTS=0.
template <class T>
void check_long_lengths() {
    std::vector<std::size_t> lengths = {std::size_t{1} << 20, 23 << 15};
    if (slow_tests()) lengths.insert(lengths.end(), {(std::size_t{1} << 21) + 1, 2097156});
    Mismatches mismatches;
    for (const std::size_t n : lengths) {
        const std::vector<SinCos<T>> references = quarter_sample_references<T>(n);
        check_length<T>(n, references, 1, mismatches);
        check_other_kinds<T>(n, references, 1, mismatches);
    }
    mismatches.expect_none();
}

TEST(TrigTable, TablesOfLongLengthsMatchTheFunctions) {
    check_long_lengths<double>();
    check_long_lengths<float>();
}

TEST(TrigTable, SingleTablesOfEveryLengthMatchTheFunctions) { check_all_lengths<float>(); }

}  // namespace
