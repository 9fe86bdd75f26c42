// Bit-exact checks of the trigonometry of pi*x against
// MPFR's correctly rounded sinpi, cospi and tanpi:
// - the exact cases and edges that are fixed by definition;
// - the constant tables, re-derived entry by entry;
// - every argument that the library's tables use (the fractions k/(2N), k/(4N),
//   k/(8N), (2k+1)/(4N) of N <= 4096 in [-1, 1], and those rounded to single
//   precision), plus 100 000 random arguments per function and precision.
// The double-precision checks print how often each evaluation path ran. For the
// tens of millions of table arguments an x87 extended-precision evaluation decides
// the reference where it provably can, MPFR elsewhere (see QUICK_REFERENCE).
// With VELTA_SLOW_TESTS=0 (the sanitizer run) the sets shrink: N <= 256 and 5 000
// random arguments per function.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "trig/paths.hpp"
#include "trig/tables.hpp"
#include "trigonometry.hpp"

namespace {

using velta::trig::Path;

bool slow_tests() {
    const char* value = std::getenv("VELTA_SLOW_TESTS");
    return value == nullptr || std::string(value) != "0";
}

std::uint64_t bits64(double x) { return std::bit_cast<std::uint64_t>(x); }
std::uint32_t bits32(float x) { return std::bit_cast<std::uint32_t>(x); }
double double_from(std::uint64_t b) { return std::bit_cast<double>(b); }
float float_from(std::uint32_t b) { return std::bit_cast<float>(b); }

// Same bits, or both NaN.
bool same(double a, double b) { return bits64(a) == bits64(b) || (std::isnan(a) && std::isnan(b)); }
bool same(float a, float b) { return bits32(a) == bits32(b) || (std::isnan(a) && std::isnan(b)); }

std::string show(double x) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a, 0x%016llx)", x, x, static_cast<unsigned long long>(bits64(x)));
    return buffer;
}
std::string show(float x) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.9g (%a, 0x%08x)", static_cast<double>(x), static_cast<double>(x), bits32(x));
    return buffer;
}

// ---------------------------------------------------------------------------
// MPFR references. Each thread keeps its own variables; the exponent range is
// set before every evaluation so that mpfr_subnormalize rounds like the format.

enum class Fn { Sin, Cos, Tan };

struct Mpfr {
    mpfr_t in, out;
    Mpfr() {
        mpfr_init2(in, 64);
        mpfr_init2(out, 53);
    }
    ~Mpfr() {
        mpfr_clear(in);
        mpfr_clear(out);
    }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
};

Mpfr& thread_mpfr() {
    thread_local Mpfr m;
    return m;
}

int apply(Fn fn, mpfr_t out, const mpfr_t in) {
    switch (fn) {
        case Fn::Sin: return mpfr_sinpi(out, in, MPFR_RNDN);
        case Fn::Cos: return mpfr_cospi(out, in, MPFR_RNDN);
        default: return mpfr_tanpi(out, in, MPFR_RNDN);
    }
}

// The correctly rounded double of f(pi x).
double mpfr_double(Fn fn, double x) {
    Mpfr& m = thread_mpfr();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_set_prec(m.out, 53);
    mpfr_set_d(m.in, x, MPFR_RNDN);
    int t = apply(fn, m.out, m.in);
    t = mpfr_check_range(m.out, t, MPFR_RNDN);
    mpfr_subnormalize(m.out, t, MPFR_RNDN);
    return mpfr_get_d(m.out, MPFR_RNDN);
}

// The correctly rounded float of f(pi x).
float mpfr_float(Fn fn, float x) {
    Mpfr& m = thread_mpfr();
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_set_prec(m.out, 24);
    mpfr_set_flt(m.in, x, MPFR_RNDN);
    int t = apply(fn, m.out, m.in);
    t = mpfr_check_range(m.out, t, MPFR_RNDN);
    mpfr_subnormalize(m.out, t, MPFR_RNDN);
    return mpfr_get_flt(m.out, MPFR_RNDN);
}

// tan(pi x) rounded to 53 bits with an unbounded exponent, then to a double: what
// the algorithm gives for 0 < |x| <= 2^-53 (the scaled pi*x, rounded twice).
double mpfr_tan_twice_rounded(double x) {
    Mpfr& m = thread_mpfr();
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_set_prec(m.out, 53);
    mpfr_set_d(m.in, x, MPFR_RNDN);
    mpfr_tanpi(m.out, m.in, MPFR_RNDN);
    const double result = mpfr_get_d(m.out, MPFR_RNDN);
    return result;
}

// A quick way to the same correctly rounded values for the millions of table
// arguments: f(pi x) in x87 extended precision (64-bit significand) after an exact
// reduction to |a| <= 1/4, whose relative error is below 2^-61 (pi to 2^-64, the
// product to 2^-64, glibc's sinl, cosl and tanl to within 2 units of 2^-64).
// When the interval of relative half-width 2^-59 around it rounds to one value,
// that value is the correctly rounded one; otherwise (about one argument in
// forty) MPFR decides. Where long double is not the 64-bit format, MPFR always
// decides. QuickReferenceAgreesWithMpfr checks the shortcut against MPFR.
constexpr bool QUICK_REFERENCE = LDBL_MANT_DIG == 64;

long double approximate(Fn fn, double x) {
    constexpr long double PI_L = 3.141592653589793238462643383279502884L;
    if (fn == Fn::Tan) {
        const double r = std::remainder(x, 1.0);  // exact, |r| <= 1/2
        const double a = std::fabs(r);
        const long double v = a <= 0.25 ? std::tan(PI_L * a) : 1.0L / std::tan(PI_L * static_cast<long double>(0.5 - a));
        return r < 0 ? -v : v;
    }
    const double r = std::remainder(x, 2.0);  // exact, |r| <= 1
    const double a = std::fabs(r);            // 0.5 - a and 1 - a below are exact
    if (fn == Fn::Sin) {
        long double v;
        if (a <= 0.25) v = std::sin(PI_L * a);
        else if (a <= 0.75) v = std::cos(PI_L * static_cast<long double>(0.5 - a));
        else v = std::sin(PI_L * static_cast<long double>(1.0 - a));
        return r < 0 ? -v : v;
    }
    if (a <= 0.25) return std::cos(PI_L * a);
    if (a <= 0.75) return std::sin(PI_L * static_cast<long double>(0.5 - a));
    return -std::cos(PI_L * static_cast<long double>(1.0 - a));
}

template <class T>
bool decided(long double v, T& result) {
    if (!QUICK_REFERENCE || v == 0 || !std::isfinite(v)) return false;
    const long double margin = std::fabs(v) * 0x1p-59L;
    const T lo = static_cast<T>(v - margin);
    const T hi = static_cast<T>(v + margin);
    if (lo != hi || lo == 0 || !std::isfinite(lo) || std::fabs(lo) < std::numeric_limits<T>::min()) return false;
    result = lo;
    return true;
}

double reference_double(Fn fn, double x, bool quick) {
    double result;
    if (quick && decided(approximate(fn, x), result)) return result;
    return mpfr_double(fn, x);
}

float reference_float(Fn fn, float x, bool quick) {
    float result;
    if (quick && decided(approximate(fn, x), result)) return result;
    return mpfr_float(fn, x);
}

bool is_integer(double x) { return std::isfinite(x) && std::trunc(x) == x; }
bool is_half_integer(double x) { return std::isfinite(x) && !is_integer(x) && is_integer(2 * x); }

// Expected values: MPFR's correctly rounded value, except for the conventions the
// conventions fixed at exact cases (signs of zeros and infinities, and the two
// single-precision cosines that come from the tiny table entry).
double expected_sin(double x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (is_integer(x)) return std::copysign(0.0, x);
    return reference_double(Fn::Sin, x, quick);
}

double expected_cos(double x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (is_half_integer(x)) return 0.0;
    return reference_double(Fn::Cos, x, quick);
}

double expected_tan(double x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (is_integer(x)) return std::copysign(0.0, x);
    if (is_half_integer(x)) {
        const double inf = std::numeric_limits<double>::infinity();
        return std::fabs(x) >= 2 ? inf : std::copysign(inf, x);
    }
    if (std::fabs(x) <= 0x1p-53) return mpfr_tan_twice_rounded(x);
    return reference_double(Fn::Tan, x, quick);
}

float expected_sin(float x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (is_integer(x)) return std::copysign(0.0f, x);
    return reference_float(Fn::Sin, x, quick);
}

// The cosine of the single-precision sincospi: at a half-integer x the table
// entry 32 (-1.3779e-45) or entry 0 stands in for the zero: -2^-149 when x + 1/2
// is odd, +0 when it is even.
float expected_sincospi_cos(float x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (is_half_integer(x)) {
        const double m = static_cast<double>(x) + 0.5;
        return std::fmod(m, 2.0) != 0.0 ? -std::numeric_limits<float>::denorm_min() : 0.0f;
    }
    return reference_float(Fn::Cos, x, quick);
}

// The single-precision cospi: at a half-integer the quadrant sine of a zero
// remainder, -0 when floor(|x|) is even, +0 when it is odd.
float expected_cospi(float x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (is_half_integer(x)) return std::fmod(std::floor(std::fabs(static_cast<double>(x))), 2.0) == 0.0 ? -0.0f : 0.0f;
    return reference_float(Fn::Cos, x, quick);
}

float expected_tan(float x, bool quick = false) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (is_integer(x)) return std::copysign(0.0f, x);
    if (is_half_integer(x)) return std::copysign(std::numeric_limits<float>::infinity(), x);
    return reference_float(Fn::Tan, x, quick);
}

// ---------------------------------------------------------------------------
// Running a check over many arguments on all cores, collecting failures and
// path counts.

unsigned worker_count() {
    if (!mpfr_buildopt_tls_p()) return 1;  // MPFR's exponent range is then process-wide
    return std::min(64u, std::max(1u, std::thread::hardware_concurrency()));
}

thread_local unsigned current_worker = 0;

// A count kept per worker (no shared cache line in the hot loops), summed on reading.
struct Counter {
    struct alignas(64) Slot {
        std::size_t n = 0;
    };
    std::array<Slot, 64> slots{};
    void add(std::size_t k = 1) { slots[current_worker].n += k; }
    std::size_t load() const {
        std::size_t total = 0;
        for (const Slot& slot : slots) total += slot.n;
        return total;
    }
};

template <class Work>
void parallel_for(std::size_t count, Work work, std::size_t chunk = 256) {
    const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(worker_count(), std::max<std::size_t>(count, 1)));
    std::atomic<std::size_t> next{0};
    auto run = [&](unsigned worker) {
        current_worker = worker;
        for (;;) {
            const std::size_t begin = next.fetch_add(chunk);
            if (begin >= count) break;
            const std::size_t end = std::min(count, begin + chunk);
            for (std::size_t i = begin; i < end; ++i) work(i);
        }
        mpfr_free_cache();
        current_worker = 0;
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(run, t);
    run(0);
    for (auto& thread : threads) thread.join();
}

struct Failures {
    std::atomic<std::size_t> count{0};
    std::mutex mutex;
    std::vector<std::string> first;

    template <class T>
    void check(const char* what, T x, T got, T want) {
        if (same(got, want)) return;
        count.fetch_add(1);
        std::lock_guard lock(mutex);
        if (first.size() < 20) first.push_back(std::string(what) + "(" + show(x) + ") = " + show(got) + ", expected " + show(want));
    }

    void expect_none(const std::string& label) {
        for (const auto& line : first) ADD_FAILURE() << line;
        EXPECT_EQ(count.load(), 0u) << label;
    }
};

struct PathCounts {
    std::array<Counter, 4> n{};
    void add(Path p) { n[static_cast<int>(p)].add(); }
    std::size_t operator[](Path p) const { return n[static_cast<int>(p)].load(); }
    void print(const char* label) const {
        std::printf("[ paths    ] %-34s exact %9zu  direct %9zu  fast %10zu  accurate %9zu\n", label, (*this)[Path::Exact],
                    (*this)[Path::Direct], (*this)[Path::Fast], (*this)[Path::Accurate]);
        std::fflush(stdout);
    }
};

// Double: checks all four functions at x and -x; the reference is computed once
// (sine and tangent are odd, cosine even, in round-to-nearest).
struct DoubleChecker {
    bool sin = true, cos = true, tan = true;
    Failures failures;
    PathCounts sincospi_paths, cospi_paths, sinpi_paths, tanpi_paths;

    void run(double x) {
        for (const double v : {x, -x}) {
            if (sin || cos) sincospi_paths.add(velta::trig::sincospi_path(v));
            if (sin) sinpi_paths.add(velta::trig::sinpi_path(v));
            if (cos) cospi_paths.add(velta::trig::cospi_path(v));
            if (tan) tanpi_paths.add(velta::trig::tanpi_path(v));
        }
        const velta::SinCos<double> plus = velta::sincospi(x);
        const velta::SinCos<double> minus = velta::sincospi(-x);
        if (sin) {
            const double want = expected_sin(x, true);
            failures.check("sincospi(x).sin", x, plus.sin, want);
            failures.check("sinpi", x, velta::sinpi(x), want);
            failures.check("sincospi(x).sin", -x, minus.sin, -want);
            failures.check("sinpi", -x, velta::sinpi(-x), -want);
        }
        if (cos) {
            const double want = expected_cos(x, true);
            failures.check("sincospi(x).cos", x, plus.cos, want);
            failures.check("cospi", x, velta::cospi(x), want);
            failures.check("sincospi(x).cos", -x, minus.cos, want);
            failures.check("cospi", -x, velta::cospi(-x), want);
        }
        if (tan) {
            const double want = expected_tan(x, true);
            failures.check("tanpi", x, velta::tanpi(x), want);
            failures.check("tanpi", -x, velta::tanpi(-x), is_half_integer(x) ? expected_tan(-x) : -want);
        }
    }

    void report(const std::string& label) {
        if (sin || cos) sincospi_paths.print((label + " sincospi").c_str());
        if (sin) sinpi_paths.print((label + " sinpi").c_str());
        if (cos) cospi_paths.print((label + " cospi").c_str());
        if (tan) tanpi_paths.print((label + " tanpi").c_str());
        failures.expect_none(label);
    }
};

// Float: sincospi, cospi and tanpi at x >= 0 and at -x, the reference computed
// once (the conventions at half-integers are the only asymmetry).
struct FloatChecker {
    Failures failures;
    Counter checked;

    void run(float x) {
        checked.add(2);
        const velta::SinCos<float> plus = velta::sincospi(x);
        const velta::SinCos<float> minus = velta::sincospi(-x);
        const float s = expected_sin(x, true);
        failures.check("sincospi(float).sin", x, plus.sin, s);
        failures.check("sincospi(float).sin", -x, minus.sin, -s);
        const float c = is_half_integer(x) ? expected_cospi(x) : expected_sincospi_cos(x, true);
        failures.check("sincospi(float).cos", x, plus.cos, is_half_integer(x) ? expected_sincospi_cos(x) : c);
        failures.check("sincospi(float).cos", -x, minus.cos, is_half_integer(x) ? expected_sincospi_cos(-x) : c);
        failures.check("cospi(float)", x, velta::cospi(x), c);
        failures.check("cospi(float)", -x, velta::cospi(-x), c);
        const float t = expected_tan(x, true);
        failures.check("tanpi(float)", x, velta::tanpi(x), t);
        failures.check("tanpi(float)", -x, velta::tanpi(-x), -t);
    }

    void report(const std::string& label) {
        std::printf("[ checked  ] %-34s %zu single-precision arguments\n", label.c_str(), checked.load());
        std::fflush(stdout);
        failures.expect_none(label);
    }
};

// ---------------------------------------------------------------------------
// Exact cases and edges.

template <class T>
void expect_bits(T got, T want, const char* what) {
    EXPECT_TRUE(same(got, want)) << what << ": got " << show(got) << ", expected " << show(want);
}

TEST(Trigonometry, DoubleSinCosExactCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, s, c;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {0.5, 1.0, 0.0},
        {-0.5, -1.0, 0.0},
        {1.5, -1.0, 0.0},
        {2.5, 1.0, 0.0},
        {-1.5, 1.0, 0.0},
        {3.0, 0.0, -1.0},
        {-3.0, -0.0, -1.0},
        {-0x1p45, -0.0, 1.0},
        {0x1p52 + 1, 0.0, -1.0},
        {0x1p60, 0.0, 1.0},
        {-0x1p60, -0.0, 1.0},
        {0x1.fffffffffffffp52, 0.0, -1.0},
        {0x1p52 - 0.5, -1.0, 0.0},
        {0.25, 0.7071067811865476, 0.7071067811865476},
        {-0.25, -0.7071067811865476, 0.7071067811865476},
    };
    for (const Case& c : cases) {
        const velta::SinCos<double> r = velta::sincospi(c.x);
        expect_bits(r.sin, c.s, ("sincospi(" + show(c.x) + ").sin").c_str());
        expect_bits(r.cos, c.c, ("sincospi(" + show(c.x) + ").cos").c_str());
        expect_bits(velta::sinpi(c.x), c.s, ("sinpi(" + show(c.x) + ")").c_str());
        expect_bits(velta::cospi(c.x), c.c, ("cospi(" + show(c.x) + ")").c_str());
    }
    // NaN in, NaN out; infinities give the default quiet NaN.
    EXPECT_TRUE(std::isnan(velta::sincospi(nan).sin) && std::isnan(velta::sincospi(nan).cos));
    EXPECT_TRUE(std::isnan(velta::sinpi(nan)) && std::isnan(velta::cospi(nan)));
    for (const double x : {inf, -inf}) {
        EXPECT_EQ(bits64(velta::sincospi(x).sin), 0x7ff8000000000000u);
        EXPECT_EQ(bits64(velta::sincospi(x).cos), 0x7ff8000000000000u);
        EXPECT_EQ(bits64(velta::sinpi(x)), 0x7ff8000000000000u);
        EXPECT_EQ(bits64(velta::cospi(x)), 0x7ff8000000000000u);
    }
    // sinpi(1/6) and cospi(1/3) are exactly 0.5.
    EXPECT_EQ(velta::sinpi(1.0 / 6.0), 0.5);
    EXPECT_EQ(velta::sincospi(1.0 / 6.0).sin, 0.5);
    EXPECT_EQ(velta::cospi(1.0 / 3.0), 0.5);
    EXPECT_EQ(velta::sincospi(1.0 / 3.0).cos, 0.5);
    // cospi edges.
    expect_bits(velta::cospi(0x1p53 - 1), -1.0, "cospi(2^53 - 1)");
    expect_bits(velta::cospi(3.5), 0.0, "cospi(3.5)");
    expect_bits(velta::cospi(-3.5), 0.0, "cospi(-3.5)");
    expect_bits(velta::cospi(3e-9), 1.0, "cospi(3e-9)");
    expect_bits(velta::cospi(0x1p53), 1.0, "cospi(2^53)");
    expect_bits(velta::cospi(0x1p52 + 1), -1.0, "cospi(2^52 + 1)");
    expect_bits(velta::cospi(7.0), -1.0, "cospi(7)");
    expect_bits(velta::cospi(-8.0), 1.0, "cospi(-8)");
    // sinpi edges.
    expect_bits(velta::sinpi(0x1p52 + 1), 0.0, "sinpi(2^52 + 1)");
    expect_bits(velta::sinpi(-7.0), -0.0, "sinpi(-7)");
    expect_bits(velta::sinpi(-2.5), -1.0, "sinpi(-2.5)");
}

TEST(Trigonometry, DoubleSubnormalAndTinyArguments) {
    // Subnormal x: the sine is pi*x rounded once into the subnormal range; cosine 1.
    const double subnormals[] = {double_from(1), double_from(2), double_from(3), double_from(0x000fffffffffffff),
                                 double_from(0x0008000000000001), double_from(0x0000000012345678), 0x1p-1022, 0x1.8p-1000,
                                 0x1p-970, 0x1.fffffffffffffp-971};
    for (const double s : subnormals) {
        for (const double x : {s, -s}) {
            const double want = mpfr_double(Fn::Sin, x);
            expect_bits(velta::sincospi(x).sin, want, ("sincospi(" + show(x) + ").sin").c_str());
            expect_bits(velta::sincospi(x).cos, 1.0, ("sincospi(" + show(x) + ").cos").c_str());
            expect_bits(velta::sinpi(x), want, ("sinpi(" + show(x) + ")").c_str());
            expect_bits(velta::cospi(x), 1.0, ("cospi(" + show(x) + ")").c_str());
        }
    }
    // Every subnormal result that is a rounding tie or next to one: x = (m + 1/2)/pi
    // scaled is not representable, so sweep the subnormal x whose pi*x lands near a
    // half-ulp of the subnormal grid.
    Failures failures;
    std::mt19937_64 random(7);
    const std::size_t count = slow_tests() ? 200000 : 5000;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = double_from(random() % 0x0020000000000000);  // subnormal or just above 2^-1022
        failures.check("sinpi", x, velta::sinpi(x), mpfr_double(Fn::Sin, x));
        failures.check("sincospi(x).sin", x, velta::sincospi(x).sin, mpfr_double(Fn::Sin, x));
    }
    failures.expect_none("subnormal arguments");
}

TEST(Trigonometry, DoubleThresholds) {
    // Arguments at and next to every threshold of the case tables.
    const double thresholds[] = {0x1p-12, 0x1p-54, 0x1p-970, 0x1p-53, 0x1p-52, 9.0 / 256, 3.353939638127037e-09, 0x1p52, 0x1p53,
                                 0.5, 1.0, 2.0, 1.0 / 128, 1.0 / 64, 3.0 / 128, 0x1p-1022};
    Failures failures;
    for (const double t : thresholds) {
        for (double x : {std::nextafter(t, 0.0), t, std::nextafter(t, 1e300)}) {
            for (const double v : {x, -x}) {
                failures.check("sinpi", v, velta::sinpi(v), expected_sin(v));
                failures.check("sincospi(x).sin", v, velta::sincospi(v).sin, expected_sin(v));
                failures.check("cospi", v, velta::cospi(v), expected_cos(v));
                failures.check("sincospi(x).cos", v, velta::sincospi(v).cos, expected_cos(v));
                failures.check("tanpi", v, velta::tanpi(v), expected_tan(v));
            }
        }
    }
    failures.expect_none("thresholds");
}

TEST(Trigonometry, DoubleTangentExactCases) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, t;
    };
    const Case cases[] = {
        {0.0, 0.0},         {-0.0, -0.0},      {0.25, 1.0},        {-0.25, -1.0},     {0.75, -1.0},
        {-0.75, 1.0},       {1.25, 1.0},       {-1.75, 1.0},       {0.5, inf},        {-0.5, -inf},
        {1.5, inf},         {-1.5, -inf},      {2.5, inf},         {-2.5, inf},       {3.5, inf},
        {-3.0, -0.0},       {4.0, 0.0},        {0x1p52, 0.0},      {-0x1p60, -0.0},   {0x1p52 - 1, 0.0},
        {1.0 / 6, 0.5773502691896257},         {1.0 / 3, 1.732050807568877},          {1e-20, 3.141592653589793e-20},
        {5e-324, 1.5e-323},
    };
    for (const Case& c : cases) expect_bits(velta::tanpi(c.x), c.t, ("tanpi(" + show(c.x) + ")").c_str());
    EXPECT_TRUE(std::isnan(velta::tanpi(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(bits64(velta::tanpi(inf)), 0x7ff8000000000000u);
    EXPECT_EQ(bits64(velta::tanpi(-inf)), 0x7ff8000000000000u);
    // Near a pole: large, finite, of the right sign, and correctly rounded.
    const double below = velta::tanpi(0.5 - 0x1p-20);
    const double above = velta::tanpi(0.5 + 0x1p-20);
    EXPECT_TRUE(std::isfinite(below) && below > 1e5);
    EXPECT_TRUE(std::isfinite(above) && above < -1e5);
    expect_bits(below, mpfr_double(Fn::Tan, 0.5 - 0x1p-20), "tanpi(0.5 - 2^-20)");
    expect_bits(above, mpfr_double(Fn::Tan, 0.5 + 0x1p-20), "tanpi(0.5 + 2^-20)");
    for (const double x : {0.5 - 0x1p-53, 0.5 + 0x1p-52, 1.5 - 0x1p-52, -0.5 + 0x1p-53, 0.5 - 0x1p-40}) {
        expect_bits(velta::tanpi(x), mpfr_double(Fn::Tan, x), ("tanpi(" + show(x) + ")").c_str());
    }
}

TEST(Trigonometry, SingleExactCases) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, s, c;
    };
    const Case cases[] = {
        {0.5f, 1.0f, -std::numeric_limits<float>::denorm_min()},
        {1.5f, -1.0f, 0.0f},
        {-0.5f, -1.0f, 0.0f},
        {0.0f, 0.0f, 1.0f},
        {-0.0f, -0.0f, 1.0f},
        {3.0f, 0.0f, -1.0f},
        {-4.0f, -0.0f, 1.0f},
        {0x1p24f, 0.0f, 1.0f},
        {-0x1p30f, -0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const velta::SinCos<float> r = velta::sincospi(c.x);
        expect_bits(r.sin, c.s, ("sincospi(" + show(c.x) + ").sin").c_str());
        expect_bits(r.cos, c.c, ("sincospi(" + show(c.x) + ").cos").c_str());
    }
    EXPECT_EQ(bits32(velta::sincospi(0.5f).cos), 0x80000001u);
    for (const float x : {nan, inf, -inf}) {
        EXPECT_EQ(bits32(velta::sincospi(x).sin), 0x7fc00000u);
        EXPECT_EQ(bits32(velta::sincospi(x).cos), 0x7fc00000u);
        EXPECT_EQ(bits32(velta::cospi(x)), 0x7fc00000u);
    }
    expect_bits(velta::cospi(0.5f), -0.0f, "cospi(0.5f)");
    expect_bits(velta::cospi(1.5f), 0.0f, "cospi(1.5f)");
    expect_bits(velta::cospi(-0.5f), -0.0f, "cospi(-0.5f)");
    expect_bits(velta::cospi(3.0f), -1.0f, "cospi(3f)");
    expect_bits(velta::cospi(0x1p23f + 1), -1.0f, "cospi(2^23 + 1)");
    expect_bits(velta::cospi(1e-5f), 1.0f, "cospi(1e-5f)");
    expect_bits(velta::cospi(0.0f), 1.0f, "cospi(0f)");
    expect_bits(velta::cospi(0x1p25f), 1.0f, "cospi(2^25)");

    struct TanCase {
        float x, t;
    };
    const TanCase tans[] = {{0.25f, 1.0f}, {-0.25f, -1.0f}, {0.75f, -1.0f}, {-0.75f, 1.0f}, {0.5f, inf},
                            {-0.5f, -inf}, {-3.0f, -0.0f},  {0.0f, 0.0f},   {-0.0f, -0.0f}, {0x1p24f, 0.0f},
                            {-0x1p24f, -0.0f}, {1.25f, 1.0f}, {-1.5f, -inf}};
    for (const TanCase& c : tans) expect_bits(velta::tanpi(c.x), c.t, ("tanpi(" + show(c.x) + ")").c_str());
    EXPECT_TRUE(std::isnan(velta::tanpi(nan)));
    EXPECT_EQ(bits32(velta::tanpi(inf)), 0x7fc00000u);
    EXPECT_EQ(bits32(velta::tanpi(-inf)), 0x7fc00000u);
}

// ---------------------------------------------------------------------------
// The constant tables, re-derived with MPFR.

struct NearestPair {
    double hi, lo;
};

NearestPair nearest_pair(Fn fn, long numerator, long denominator) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t x, v, rest;
    mpfr_inits2(1000, x, v, rest, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_si(x, numerator, MPFR_RNDN);
    mpfr_div_si(x, x, denominator, MPFR_RNDN);
    apply(fn, v, x);
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, hi, MPFR_RNDN);
    const double lo = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_clears(x, v, rest, static_cast<mpfr_ptr>(nullptr));
    return {hi, lo};
}

TEST(Trigonometry, ConstantTables) {
    using velta::trig::SIN_PI_TABLE;
    using velta::trig::TAN_PI_TABLE;
    for (int k = 0; k < 128; ++k) {
        const velta::trig::DoubleDouble e = SIN_PI_TABLE[k];
        if (k == 64) {
            EXPECT_EQ(bits64(e.hi), 0xb69f77598338bfdfu);
            EXPECT_EQ(bits64(e.lo), 0xb331056713b19377u);
            continue;
        }
        const NearestPair want = nearest_pair(Fn::Sin, k, 64);
        expect_bits(e.hi, want.hi, ("SIN_PI_TABLE hi " + std::to_string(k)).c_str());
        expect_bits(e.lo, want.lo, ("SIN_PI_TABLE lo " + std::to_string(k)).c_str());
    }
    struct Exception {
        int k;
        std::uint64_t hi, lo;
    };
    const Exception exceptions[] = {
        {32, 0xc950457bf6be49c7, 0xc5f4a74167598ceb}, {48, bits64(-1.0), 0x36a8000000000000},
        {64, 0x369f77598338bfdf, 0x3331056713b19377}, {80, bits64(1.0), 0x36b0000000000000},
        {96, 0xc935b1fa9e530d0a, 0x45ce41fc41bbdd8e}, {112, bits64(-1.0), 0x36ce000000000000},
    };
    for (int k = 0; k < 128; ++k) {
        const velta::trig::DoubleDouble e = TAN_PI_TABLE[k];
        const Exception* x = std::find_if(std::begin(exceptions), std::end(exceptions), [k](const Exception& c) { return c.k == k; });
        if (x != std::end(exceptions)) {
            EXPECT_EQ(bits64(e.hi), x->hi) << "TAN_PI_TABLE hi " << k;
            EXPECT_EQ(bits64(e.lo), x->lo) << "TAN_PI_TABLE lo " << k;
            continue;
        }
        const NearestPair want = nearest_pair(Fn::Tan, k, 64);
        expect_bits(e.hi, want.hi, ("TAN_PI_TABLE hi " + std::to_string(k)).c_str());
        expect_bits(e.lo, want.lo, ("TAN_PI_TABLE lo " + std::to_string(k)).c_str());
    }
    EXPECT_EQ(TAN_PI_TABLE[0].hi, 0.0);
    EXPECT_EQ(TAN_PI_TABLE[0].lo, 0.0);
    EXPECT_EQ(TAN_PI_TABLE[16].hi, 1.0);
    EXPECT_EQ(TAN_PI_TABLE[16].lo, 0.0);
    // Single precision: sin(pi j/32) and tan(pi i/32) rounded to double, entry 32 of
    // the sine and the poles 16, 48 and entry 32 of the tangent as listed.
    for (int j = 0; j < 64; ++j) {
        const double s = velta::trig::SIN_PI_32_TABLE[j];
        if (j == 32) {
            EXPECT_EQ(bits64(s), 0xb69f77598338bfdfu);
        } else {
            expect_bits(s, nearest_pair(Fn::Sin, j, 32).hi, ("SIN_PI_32_TABLE " + std::to_string(j)).c_str());
        }
        const double t = velta::trig::TAN_PI_32_TABLE[j];
        if (j == 16) {
            EXPECT_EQ(t, -1.4514594144601298e+45);
        } else if (j == 32) {
            EXPECT_EQ(t, 1.3779234748660882e-45);
        } else if (j == 48) {
            EXPECT_EQ(t, -4.838198048200433e+44);
        } else {
            expect_bits(t, nearest_pair(Fn::Tan, j, 32).hi, ("TAN_PI_32_TABLE " + std::to_string(j)).c_str());
        }
    }
    for (int j : {0, 16, 48}) EXPECT_EQ(velta::trig::SIN_PI_32_TABLE[j], j == 0 ? 0.0 : (j == 16 ? 1.0 : -1.0));
    for (int i : {0, 8, 24, 40, 56}) EXPECT_EQ(std::fabs(velta::trig::TAN_PI_32_TABLE[i]), i == 0 ? 0.0 : 1.0);
}

// ---------------------------------------------------------------------------
// Every table argument.

// The reduced fractions p/q in [0, 1] whose denominators divide 2N, 4N or 8N for
// some N <= max_n, as the doubles nearest to them (distinct fractions with
// denominators up to 2^15 are at least 2^-30 apart, so the doubles are distinct).
// The fractions k/(2N), k/(4N), k/(8N) and (2k+1)/(4N) are all of them.
struct Denominators {
    std::vector<long> q;
};

Denominators table_denominators(long max_n, long multiple) {
    Denominators d;
    for (long q = 1; q <= multiple * max_n; ++q) {
        if (q / std::gcd(q, multiple) <= max_n) d.q.push_back(q);
    }
    std::reverse(d.q.begin(), d.q.end());  // largest first: better balance across threads
    return d;
}

template <class Each>
void for_each_reduced_fraction(long q, Each each) {
    for (long p = 0; p <= q; ++p) {
        if (std::gcd(p, q) == 1) each(static_cast<double>(p) / static_cast<double>(q));
    }
}

long table_max_n() { return slow_tests() ? 4096 : 256; }

TEST(Trigonometry, DoubleTableArguments) {
    const long max_n = table_max_n();
    // Every reduced fraction in [0, 1] whose denominator divides multiple * N, N <= max_n.
    auto check_fractions = [max_n](DoubleChecker& checker, long multiple, const char* fractions, const char* label) {
        const Denominators d = table_denominators(max_n, multiple);
        Counter arguments;
        parallel_for(d.q.size(), [&](std::size_t i) {
            for_each_reduced_fraction(d.q[i], [&](double x) {
                arguments.add();
                checker.run(x);
            });
        }, 1);
        std::printf("[ checked  ] %zu fractions %s in [0, 1], N <= %ld, each at x and -x\n", arguments.load(), fractions, max_n);
        checker.report(label);
    };
    // Sines and cosines: every k/(8N) (which includes k/(2N), k/(4N), (2k+1)/(4N)).
    {
        DoubleChecker checker;
        checker.tan = false;
        check_fractions(checker, 8, "k/(2N), k/(4N), k/(8N)", "table sin/cos");
    }
    // Tangents: the tangent tables use fractions of 2N.
    {
        DoubleChecker checker;
        checker.sin = checker.cos = false;
        check_fractions(checker, 2, "k/(2N)", "table tan");
    }
    // Cosines of arguments formed as RN(RN(1/(2N))*(2j+1)), j < N (weight tables).
    {
        DoubleChecker checker;
        checker.sin = checker.tan = false;
        parallel_for(static_cast<std::size_t>(max_n), [&](std::size_t i) {
            const double n = static_cast<double>(i + 1);
            const double c = 1.0 / (2.0 * n);
            for (std::size_t j = 0; j <= i; ++j) checker.run(c * static_cast<double>(2 * j + 1));
        }, 1);
        checker.report("weights cos");
    }
}

TEST(Trigonometry, SingleTableArguments) {
    const long max_n = table_max_n();
    // The same fractions rounded to single precision, once from the double
    // (double-precision fraction, then rounded) and once by a single division, all
    // distinct floats in [0, 1] marked in a bitmap; then each sign of each.
    const std::size_t words = (0x3f800001u + 63) / 64;
    std::vector<std::uint64_t> marks(words, 0);
    auto mark = [&](float f) {
        const std::uint32_t b = bits32(f);
        marks[b / 64] |= std::uint64_t{1} << (b % 64);
    };
    for (const long q : table_denominators(max_n, 8).q) {
        for (long p = 0; p <= q; ++p) {
            if (std::gcd(p, q) != 1) continue;
            mark(static_cast<float>(static_cast<double>(p) / static_cast<double>(q)));
            if (q <= (1L << 24)) mark(static_cast<float>(p) / static_cast<float>(q));
        }
    }
    // Single-precision weight arguments ((2j) + 1)*c, c = float(1/(2N)), formed in single.
    for (long n = 1; n <= max_n; ++n) {
        const float c = static_cast<float>(1.0 / (2.0 * static_cast<double>(n)));
        for (long j = 0; j < n; ++j) mark(static_cast<float>(2 * j + 1) * c);
    }
    FloatChecker checker;
    parallel_for(words, [&](std::size_t w) {
        for (std::uint64_t m = marks[w]; m != 0; m &= m - 1) {
            const float x = float_from(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(m))));
            checker.run(x);
        }
    });
    checker.report("single table arguments (both signs)");
}

TEST(Trigonometry, QuickReferenceAgreesWithMpfr) {
    // The shortcut of the table-argument checks decides only what MPFR decides.
    std::mt19937_64 random(17);
    Failures failures;
    Counter decided_count;
    const std::size_t count = slow_tests() ? 200000 : 5000;
    std::vector<double> arguments(count);
    for (auto& x : arguments) {
        const long q = 1 + static_cast<long>(random() % 32768);
        x = static_cast<double>(static_cast<long>(random() % static_cast<std::uint64_t>(2 * q + 1)) - q) / static_cast<double>(q);
    }
    parallel_for(count, [&](std::size_t i) {
        const double x = arguments[i];
        const float xf = static_cast<float>(x);
        for (const Fn fn : {Fn::Sin, Fn::Cos, Fn::Tan}) {
            double d;
            if (decided(approximate(fn, x), d)) {
                decided_count.add();
                failures.check("quick double reference", x, d, mpfr_double(fn, x));
            }
            float f;
            if (decided(approximate(fn, xf), f)) failures.check("quick single reference", xf, f, mpfr_float(fn, xf));
        }
    });
    std::printf("[ checked  ] the long double shortcut decided %zu of %zu double references\n", decided_count.load(), 3 * count);
    failures.expect_none("quick reference");
}

// ---------------------------------------------------------------------------
// Random arguments: per function and precision, a mix of uniform arguments in
// [-2, 2], log-uniform magnitudes over the whole range of the case tables, the
// small-argument ranges, and arbitrary bit patterns.

std::size_t random_count() { return slow_tests() ? 100000 : 5000; }

double random_double(std::mt19937_64& random, std::size_t i) {
    switch (i % 5) {
        case 0: return std::uniform_real_distribution<double>(-2.0, 2.0)(random);
        case 1: {
            const double m = std::uniform_real_distribution<double>(1.0, 2.0)(random);
            const int e = std::uniform_int_distribution<int>(-70, 60)(random);
            return (random() & 1 ? -1 : 1) * std::ldexp(m, e);
        }
        case 2: {
            const double m = std::uniform_real_distribution<double>(1.0, 2.0)(random);
            const int e = std::uniform_int_distribution<int>(-14, -4)(random);
            return (random() & 1 ? -1 : 1) * std::ldexp(m, e);
        }
        case 3: {
            // A fraction k/64 plus a small offset: exercises the table entries.
            const double k = static_cast<double>(std::uniform_int_distribution<int>(-256, 256)(random));
            const double offset = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random),
                                             -std::uniform_int_distribution<int>(7, 50)(random));
            return k / 64.0 + offset;
        }
        default: {
            double x;
            do x = double_from(random()); while (std::isnan(x));
            return x;
        }
    }
}

float random_float(std::mt19937_64& random, std::size_t i) {
    switch (i % 4) {
        case 0: return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random);
        case 1: {
            const float m = std::uniform_real_distribution<float>(1.0f, 2.0f)(random);
            const int e = std::uniform_int_distribution<int>(-30, 26)(random);
            return (random() & 1 ? -1.0f : 1.0f) * std::ldexp(m, e);
        }
        case 2: return std::uniform_real_distribution<float>(0.0f, 0.5f)(random);
        default: {
            float x;
            do x = float_from(static_cast<std::uint32_t>(random())); while (std::isnan(x));
            return x;
        }
    }
}

template <class Make, class Check>
void random_run(std::uint64_t seed, Make make, Check check) {
    const std::size_t count = random_count();
    std::mt19937_64 random(seed);
    std::vector<decltype(make(random, 0))> arguments(count);
    for (std::size_t i = 0; i < count; ++i) arguments[i] = make(random, i);
    parallel_for(count, [&](std::size_t i) { check(arguments[i]); });
}

// Random doubles from `seed` through `check`, which checks each result and
// records its path: all correctly rounded, and both the fast and the accurate path taken.
template <class Check>
void expect_random_doubles(std::uint64_t seed, const char* label, Check check) {
    Failures failures;
    PathCounts paths;
    random_run(seed, random_double, [&](double x) { check(failures, paths, x); });
    paths.print(label);
    failures.expect_none(label);
    EXPECT_GT(paths[Path::Fast], 0u);
    EXPECT_GT(paths[Path::Accurate], 0u);
}

TEST(Trigonometry, DoubleRandomSinCos) {
    expect_random_doubles(1, "random sincospi", [](Failures& failures, PathCounts& paths, double x) {
        const velta::SinCos<double> r = velta::sincospi(x);
        failures.check("sincospi(x).sin", x, r.sin, expected_sin(x));
        failures.check("sincospi(x).cos", x, r.cos, expected_cos(x));
        paths.add(velta::trig::sincospi_path(x));
    });
}

TEST(Trigonometry, DoubleRandomCos) {
    expect_random_doubles(2, "random cospi", [](Failures& failures, PathCounts& paths, double x) {
        failures.check("cospi", x, velta::cospi(x), expected_cos(x));
        paths.add(velta::trig::cospi_path(x));
    });
}

TEST(Trigonometry, DoubleRandomSin) {
    expect_random_doubles(3, "random sinpi", [](Failures& failures, PathCounts& paths, double x) {
        failures.check("sinpi", x, velta::sinpi(x), expected_sin(x));
        paths.add(velta::trig::sinpi_path(x));
    });
}

TEST(Trigonometry, DoubleRandomTan) {
    expect_random_doubles(4, "random tanpi", [](Failures& failures, PathCounts& paths, double x) {
        failures.check("tanpi", x, velta::tanpi(x), expected_tan(x));
        paths.add(velta::trig::tanpi_path(x));
    });
}

TEST(Trigonometry, SingleRandomSinCos) {
    Failures failures;
    random_run(5, random_float, [&](float x) {
        const velta::SinCos<float> r = velta::sincospi(x);
        failures.check("sincospi(float).sin", x, r.sin, expected_sin(x));
        failures.check("sincospi(float).cos", x, r.cos, expected_sincospi_cos(x));
    });
    failures.expect_none("random single sincospi");
}

TEST(Trigonometry, SingleRandomCos) {
    Failures failures;
    random_run(6, random_float, [&](float x) { failures.check("cospi(float)", x, velta::cospi(x), expected_cospi(x)); });
    failures.expect_none("random single cospi");
}

TEST(Trigonometry, SingleRandomTan) {
    Failures failures;
    random_run(7, random_float, [&](float x) { failures.check("tanpi(float)", x, velta::tanpi(x), expected_tan(x)); });
    failures.expect_none("random single tanpi");
}

// ---------------------------------------------------------------------------
// The accurate paths on their own: where the fast tests fail, the double-double
// results must still be correctly rounded; tanpi_slow agrees with the fast
// tangent wherever the fast one passes its test.

TEST(Trigonometry, AccuratePathsAreCorrectlyRounded) {
    // Search arguments whose fast rounding tests fail, and check them.
    std::mt19937_64 random(11);
    Failures failures;
    std::size_t found[4] = {0, 0, 0, 0};
    const std::size_t wanted = slow_tests() ? 20000 : 500;
    for (std::size_t i = 0; i < 50 * wanted && (found[0] < wanted || found[1] < wanted || found[2] < wanted || found[3] < wanted); ++i) {
        const double x = random_double(random, i);
        if (velta::trig::sincospi_path(x) == Path::Accurate && found[0] < wanted) {
            ++found[0];
            failures.check("sincospi(x).sin", x, velta::sincospi(x).sin, expected_sin(x));
            failures.check("sincospi(x).cos", x, velta::sincospi(x).cos, expected_cos(x));
        }
        if (velta::trig::cospi_path(x) == Path::Accurate && found[1] < wanted) {
            ++found[1];
            failures.check("cospi", x, velta::cospi(x), expected_cos(x));
        }
        if (velta::trig::sinpi_path(x) == Path::Accurate && found[2] < wanted) {
            ++found[2];
            failures.check("sinpi", x, velta::sinpi(x), expected_sin(x));
        }
        if (velta::trig::tanpi_path(x) == Path::Accurate && found[3] < wanted) {
            ++found[3];
            failures.check("tanpi", x, velta::tanpi(x), expected_tan(x));
        }
    }
    std::printf("[ accurate ] sincospi %zu, cospi %zu, sinpi %zu, tanpi %zu arguments that failed the fast test\n", found[0], found[1],
                found[2], found[3]);
    failures.expect_none("accurate paths");
    for (std::size_t f : found) EXPECT_GT(f, 0u);
}

TEST(Trigonometry, TanpiSlowMatchesReference) {
    // tanpi_slow over reduced arguments h in [-1/128, 1/128] and every table entry
    // but the poles: its lo + hi is the correctly rounded tangent.
    std::mt19937_64 random(13);
    Failures failures;
    const std::size_t count = slow_tests() ? 20000 : 1000;
    for (std::size_t n = 0; n < count; ++n) {
        const int k = static_cast<int>(random() % 128);
        if (k % 64 == 32) continue;
        const double offset = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random), -8 - static_cast<int>(random() % 30));
        const double x = static_cast<double>(k) / 64.0 + offset;
        const double h = x - static_cast<double>(k) / 64.0;  // exact: x = k/64 + h, |h| <= 1/128
        const velta::trig::DoubleDouble t = velta::trig::TAN_PI_TABLE[k];
        const velta::trig::DoubleDouble r = velta::trig::tanpi_slow(h, t.lo, t.hi);
        failures.check("tanpi_slow", x, r.lo + r.hi, expected_tan(x));
    }
    failures.expect_none("tanpi_slow");
}

}  // namespace
