// Correctly rounded sin(pi x), cos(pi x) of a double argument.
// Exact cases are settled from the bits; other arguments take a fast evaluation
// with a few guard bits, kept when a rounding test shows that its error cannot
// change the rounded result, and otherwise an accurate double-double evaluation.
// Every product and sum is rounded on its own (no fused multiply-add; the build
// passes -ffp-contract=off) and formulas keep the grouping that fixes the rounding.
#include <cmath>
#include <cstdint>
#include <limits>

#include "trig/double_double.hpp"
#include "trig/paths.hpp"
#include "trig/tables.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace trig {
namespace {


constexpr std::uint64_t BITS_2_M12 = 0x3f30000000000000;    // 2^-12
constexpr std::uint64_t BITS_2_M54 = 0x3c90000000000000;    // 2^-54
constexpr std::uint64_t BITS_2_M970 = 0x0350000000000000;   // 2^-970
constexpr std::uint64_t BITS_9_256 = 0x3fa2000000000000;    // 9/256
constexpr std::uint64_t BITS_COSPI_ONE = 0x3e2ccf6429be6622;  // 3.353939638127037e-09

// What the bits say about |x| >= 1/2 below 2^52 (a double of exponent e, -1 <= e <= 51).
enum class Kind { Other, Integer, HalfInteger };
struct Classified {
    Kind kind;
    bool floor_odd;  // parity of floor(|x|)
};

// x is an integer when no significand bit lies below the units place, a
// half-integer when the only such bit is the one of weight 1/2.
Classified classify(std::uint64_t abs_bits) {
    const int e = static_cast<int>(abs_bits >> 52) - 1023;
    if (e < -1) return {Kind::Other, false};
    if (e >= 52) return {Kind::Integer, e == 52 && (abs_bits & 1) != 0};
    const std::uint64_t m = (abs_bits & FRACTION_MASK) | (std::uint64_t{1} << 52);
    const int frac_bits = 52 - e;  // 1 ... 53
    const std::uint64_t below = m & ((std::uint64_t{1} << frac_bits) - 1);
    const bool floor_odd = ((m >> frac_bits) & 1) != 0;
    if (below == 0) return {Kind::Integer, floor_odd};
    if (below == std::uint64_t{1} << (frac_bits - 1)) return {Kind::HalfInteger, floor_odd};
    return {Kind::Other, floor_odd};
}

struct Value {
    double v;
    Path path;
};

// ---- Step 2: general path (2^-12 < |x| < 2^52, or cospi's other values) ----

struct Reduced {
    double r, z;   // r = x - k/64, z = RN(r*r)
    unsigned j;    // k mod 128
    double W, W_lo;  // cos(pi r) as W + W_lo
    double U, U_lo;  // sin(pi r) as U + U_lo
};

Reduced reduce(double x) {
    Reduced red;
    const double k = round_half_away(64.0 * x);
    const std::int64_t i = static_cast<std::int64_t>(k);
    red.j = static_cast<unsigned>(static_cast<std::uint64_t>(i) & 127);
    const double r = x - k / 64.0;
    const double z = r * r;
    red.r = r;
    red.z = z;

    // Cosine of pi r, minus one.
    const double c = from_bits(0xc013bd3cc9be45cf) + z * (from_bits(0x40103c1f08085ad1) + z * from_bits(0xbff55d1e43463fc3));
    const double p = z * c;
    const SumErr s2 = two_sum(p, from_bits(0xbbdf72adefec0800));
    const double w = s2.s + (s2.err + prod_err(z, c, p));
    red.W = w + 1.0;
    red.W_lo = w - (red.W - 1.0);

    // Sine of pi r.
    const double b = from_bits(0xc014abbce625be4d) + z * (from_bits(0x400466bc6767f259) + z * from_bits(0xbfe32d176b0b3baf));
    const double t1 = r * from_bits(0x3ca1a5c04563817a);
    const double t2 = r * (z * b);
    const SumErr t = two_sum(t1, t2);
    const Split sr = split(r);
    constexpr double CH = from_bits(0x3ca1a5c048000000);  // 1.2245388889716174e-16
    constexpr double CL = from_bits(0x3af4e3f430000000);  // 1.0800106805877817e-24
    const double e1 = (((sr.hi * CH - t1) + sr.lo * CH) - sr.hi * CL) - sr.lo * CL;
    const double u = t.s + (e1 + t.err);
    const double R = r * PI;
    red.U = R + u;
    red.U_lo = u - (red.U - R);
    return red;
}

// (p_hi + p_lo)*(U + U_lo) + (q_hi + q_lo)*(W + W_lo) as hi + lo (steps 2.5 and 2.7).
struct Fast {
    double hi, lo;
};
Fast fast_combine(const Reduced& red, double p_hi, double p_lo, double q_hi, double q_lo) {
    const double a = p_hi * red.U;
    const double b = q_hi * red.W;
    const double s = a + b;
    const double lo = (a - (s - b)) + (((p_hi * red.U_lo + p_lo * red.U) + prod_err(p_hi, red.U, a)) +
                                       ((q_hi * red.W_lo + q_lo * red.W) + prod_err(q_hi, red.W, b)));
    return {s, lo};
}

double fast_bound(const Reduced& red) {
    return from_bits(0x3c40000000000000) + red.z * from_bits(0x3cb0000000000000);  // 2^-59 + z*2^-52
}

constexpr DoubleDouble A[5] = {
    {from_bits(0x3ca1a626330ccf19), from_bits(0x400921fb54442d18)},
    {from_bits(0x3cb05540f6323de9), from_bits(0xc014abbce625be53)},
    {from_bits(0xbc9050fdd1229756), from_bits(0x400466bc6775aadf)},
    {from_bits(0xbc780d406f3472e8), from_bits(0xbfe32d2cce5a7bf1)},
    {from_bits(0x3c4cfcf8b6b817f2), from_bits(0x3fb5077069d8a182)},
};
constexpr DoubleDouble B[5] = {
    {from_bits(0xbaaa70a580000000), 1.0},
    {from_bits(0xbcb69211d8dd1237), from_bits(0xc013bd3cc9be45de)},
    {from_bits(0xbcbd96cfd637eeb7), from_bits(0x40103c1f081b5abf)},
    {from_bits(0x3c994d75c577f029), from_bits(0xbff55d3c7e2e4ba5)},
    {from_bits(0xbc5c542d998a4e48), from_bits(0x3fce1f2f5f747411)},
};

// Step 2.8: sin(pi r) and cos(pi r) in double-double.
struct Accurate {
    DoubleDouble sr, cr;
};
Accurate accurate_reduced(const Reduced& red) {
    const DoubleDouble zz{sq_lo(red.r, red.z), red.z};
    DoubleDouble q = dd_mul_add_fast(zz, A[4], A[3]);
    q = dd_mul_add_fast(zz, q, A[2]);
    q = dd_mul_add_fast(zz, q, A[1]);
    q = dd_mul_add_fast(zz, q, A[0]);
    const DoubleDouble sr = dd_mul_scalar(q, red.r);
    q = dd_mul_add_fast(zz, B[4], B[3]);
    q = dd_mul_add_fast(zz, q, B[2]);
    q = dd_mul_add_fast(zz, q, B[1]);
    q = dd_mul_add_fast(zz, q, B[0]);
    return {sr, q};
}

// sin(pi(k/64 + r)) = T[j]*cos(pi r) + T[j+32]*sin(pi r).
double accurate_sine(const Reduced& red, const Accurate& acc) {
    const DoubleDouble sv = SIN_PI_TABLE[red.j];
    const DoubleDouble cv = SIN_PI_TABLE[(red.j + 32) & 127];
    const DoubleDouble res = dd_mul_add(sv, acc.cr, dd_mul(cv, acc.sr));
    return res.lo + res.hi;
}

// cos(pi(k/64 + r)) = T[j+32]*cos(pi r) + v*sin(pi r) with v standing for -T[j].
double accurate_cosine(const Reduced& red, const Accurate& acc, DoubleDouble v) {
    const DoubleDouble cv = SIN_PI_TABLE[(red.j + 32) & 127];
    const DoubleDouble res = dd_mul_add(cv, acc.cr, dd_mul(v, acc.sr));
    return res.lo + res.hi;
}

struct Pair {
    double s, c;
    Path path;
};

Pair general_sincos(double x) {
    const Reduced red = reduce(x);
    const DoubleDouble sv = SIN_PI_TABLE[red.j];
    const DoubleDouble cv = SIN_PI_TABLE[(red.j + 32) & 127];
    const double e = fast_bound(red);
    const Fast s = fast_combine(red, cv.hi, cv.lo, sv.hi, sv.lo);
    if (rounding_test(s.hi, s.lo, e)) {
        const Fast c = fast_combine(red, -sv.hi, -sv.lo, cv.hi, cv.lo);
        if (rounding_test(c.hi, c.lo, e)) return {s.hi + s.lo, c.hi + c.lo, Path::Fast};
    }
    const Accurate acc = accurate_reduced(red);
    return {accurate_sine(red, acc), accurate_cosine(red, acc, {-sv.lo, -sv.hi}), Path::Accurate};
}

Value general_cos(double x) {
    const Reduced red = reduce(x);
    const DoubleDouble cv = SIN_PI_TABLE[(red.j + 32) & 127];
    const DoubleDouble v = SIN_PI_TABLE[(red.j + 64) & 127];
    const Fast c = fast_combine(red, v.hi, v.lo, cv.hi, cv.lo);
    if (rounding_test(c.hi, c.lo, fast_bound(red))) return {c.hi + c.lo, Path::Fast};
    return {accurate_cosine(red, accurate_reduced(red), v), Path::Accurate};
}

Value general_sin(double x) {
    const Reduced red = reduce(x);
    const DoubleDouble sv = SIN_PI_TABLE[red.j];
    const DoubleDouble cv = SIN_PI_TABLE[(red.j + 32) & 127];
    const Fast s = fast_combine(red, cv.hi, cv.lo, sv.hi, sv.lo);
    if (rounding_test(s.hi, s.lo, fast_bound(red))) return {s.hi + s.lo, Path::Fast};
    return {accurate_sine(red, accurate_reduced(red)), Path::Accurate};
}

// ---- Step 3: small arguments ----

constexpr DoubleDouble A_SMALL[6] = {
    {from_bits(0x3ca1a626311d9056), from_bits(0x400921fb54442d18)},
    {from_bits(0x3cb055f12c462211), from_bits(0xc014abbce625be53)},
    {from_bits(0xbc9789ea63534250), from_bits(0x400466bc6775aae1)},
    {from_bits(0xbc78b86de6962184), from_bits(0xbfe32d2cce62874e)},
    {from_bits(0x3c4eddf7cd887302), from_bits(0x3fb507833e2b781f)},
    {from_bits(0x3bf180c9d4af2894), from_bits(0xbf7e2ea4e143707e)},
};
constexpr DoubleDouble B_SMALL[5] = {
    {0.0, 0.0},  // B0' is the 1 added by dd_mul_add_one
    {from_bits(0xbcb692b71366cc04), from_bits(0xc013bd3cc9be45de)},
    {from_bits(0xbcb32b33fb803bd5), from_bits(0x40103c1f081b5ac4)},
    {from_bits(0xbc9f5b752e98b088), from_bits(0xbff55d3c7e3cbff9)},
    {from_bits(0x3c30023d540b9350), from_bits(0x3fce1f506446cb66)},
};

Value small_cos(double x) {
    const double z = x * x;
    const double z2 = z * z;
    const double Q = z * ((from_bits(0xc013bd3cc9be45de) + z * from_bits(0x40103c1f081b5ac4)) +
                          z2 * (from_bits(0xbff55d3c7ff79b60) + z * from_bits(0x3fd24c7b6f7d0690)));
    const double e = z * from_bits(0x3cfa000000000000);  // 13*2^-51
    const double lo = (Q - e) + 1.0;
    const double hi = (e + Q) + 1.0;
    if (lo == hi) return {lo, Path::Fast};
    const DoubleDouble zz{sq_lo(x, z), z};
    DoubleDouble q = dd_mul_add_fast(zz, B_SMALL[4], B_SMALL[3]);
    q = dd_mul_add_fast(zz, q, B_SMALL[2]);
    q = dd_mul_add_fast(zz, q, B_SMALL[1]);
    q = dd_mul_add_one(zz, q);
    return {q.lo + q.hi, Path::Accurate};
}

Value small_sin(double x) {
    const double z = x * x;
    const double z2 = z * z;
    const double R = PI * x;
    const double S = ((pi_err(x, R) + x * from_bits(0x3ca1a67088eb1a46)) +
                      (x * z) * ((from_bits(0xc014abbce625be51) + z * from_bits(0x400466bc67754b46)) +
                                 z2 * (from_bits(0xbfe32d2cc12a51f4) + z * from_bits(0x3fb5060540058476))));
    const double O = x * (from_bits(0x3bd0000000000000) + z * from_bits(0x3d00000000000000));  // x*(2^-66 + z*2^-47)
    const double lo = R + (S - O);
    if (lo == R + (O + S)) return {lo, Path::Fast};
    const DoubleDouble zz{sq_lo(x, z), z};
    DoubleDouble q = dd_mul_add_fast(zz, A_SMALL[5], A_SMALL[4]);
    q = dd_mul_add_fast(zz, q, A_SMALL[3]);
    q = dd_mul_add_fast(zz, q, A_SMALL[2]);
    q = dd_mul_add_fast(zz, q, A_SMALL[1]);
    q = dd_mul_add_fast(zz, q, A_SMALL[0]);
    const DoubleDouble res = dd_mul_scalar(q, x);
    return {res.lo + res.hi, Path::Accurate};
}

// 2^-970 <= |x| <= 2^-54: pi*x with the error of PI*x corrected.
double very_small_sin(double x) {
    const double R = PI * x;
    return R + (pi_err(x, R) + x * PI_LO);
}

// ---- Step 4: tiny arguments (0 < |x| < 2^-970) ----

double tiny_sin(double x) {
    constexpr double TWO_106 = from_bits(0x4690000000000000);
    constexpr double TWO_M106 = from_bits(0x3950000000000000);
    const double X = x * TWO_106;
    const double R = PI * X;
    const double E = pi_err(X, R) + X * PI_LO;
    const double y = (R + E) * TWO_M106;
    const double rho = E + (R - y * TWO_106);
    if (rho == 0.0) return y;
    // Round the exact sum R + E, scaled by 2^-106, once. With (s, t) = TwoSum(R, E)
    // the sum is s + t exactly, |t| <= ulp(s)/2. In the normal range scaling by
    // 2^-106 is exact and s is the answer. Below it the grid (2^-1074, or 2^-968
    // before scaling) is at least twice as coarse as ulp(s), so s + t rounds like s
    // unless s lies exactly halfway between two grid points: then the sign of t
    // decides instead of ties-to-even.
    const SumErr st = two_sum(R, E);
    const double y0 = st.s * TWO_M106;
    const double d = st.s - y0 * TWO_106;  // exact
    constexpr double HALF_GRID = from_bits(0x0360000000000000);  // 2^-969 = 2^-1075 * 2^106
    if (std::fabs(d) == HALF_GRID && st.err != 0.0 && ((st.err > 0.0) == (d > 0.0))) {
        return y0 + std::copysign(std::numeric_limits<double>::denorm_min(), d);
    }
    return y0;
}

// ---- The three functions, with their paths ----

Pair sincospi_eval(double x) {
    const std::uint64_t ax = to_bits(x) & ABS_MASK;
    if (ax == 0) return {x, 1.0, Path::Exact};
    if (ax >= EXP_INF) {
        if (ax > EXP_INF) return {x + x, x + x, Path::Exact};
        return {QUIET_NAN, QUIET_NAN, Path::Exact};
    }
    const Classified cls = classify(ax);
    if (cls.kind == Kind::Integer) return {std::copysign(0.0, x), cls.floor_odd ? -1.0 : 1.0, Path::Exact};
    if (cls.kind == Kind::HalfInteger) {
        const double one = std::copysign(1.0, x);
        return {cls.floor_odd ? -one : one, 0.0, Path::Exact};
    }
    if (ax > BITS_2_M12) return general_sincos(x);
    if (ax > BITS_2_M54) {
        const Value c = small_cos(x);
        const Value s = small_sin(x);
        const Path path = (c.path == Path::Accurate || s.path == Path::Accurate) ? Path::Accurate : Path::Fast;
        return {s.v, c.v, path};
    }
    if (ax >= BITS_2_M970) return {very_small_sin(x), 1.0, Path::Direct};
    return {tiny_sin(x), 1.0, Path::Direct};
}

Value cospi_eval(double x) {
    const std::uint64_t ax = to_bits(x) & ABS_MASK;
    if (ax == 0) return {1.0, Path::Exact};
    if (ax >= EXP_INF) {
        if (ax > EXP_INF) return {x + x, Path::Exact};
        return {QUIET_NAN, Path::Exact};
    }
    if (ax >= 0x4340000000000000) return {1.0, Path::Exact};  // |x| >= 2^53
    if (classify(ax).kind == Kind::HalfInteger) return {0.0, Path::Exact};
    if (ax < BITS_COSPI_ONE) return {1.0, Path::Exact};
    if (ax <= BITS_2_M12) return small_cos(x);
    return general_cos(x);
}

Value sinpi_eval(double x) {
    const std::uint64_t ax = to_bits(x) & ABS_MASK;
    if (ax == 0) return {x, Path::Exact};
    if (ax >= EXP_INF) {
        if (ax > EXP_INF) return {x + x, Path::Exact};
        return {QUIET_NAN, Path::Exact};
    }
    const Classified cls = classify(ax);
    if (cls.kind == Kind::Integer) return {std::copysign(0.0, x), Path::Exact};
    if (cls.kind == Kind::HalfInteger) {
        const double one = std::copysign(1.0, x);
        return {cls.floor_odd ? -one : one, Path::Exact};
    }
    if (ax >= BITS_2_M54 && ax <= BITS_9_256) return small_sin(x);
    if (ax > BITS_9_256) return general_sin(x);
    if (ax >= BITS_2_M970) return {very_small_sin(x), Path::Direct};
    return {tiny_sin(x), Path::Direct};
}

}  // namespace

Path sincospi_path(double x) { return sincospi_eval(x).path; }
Path cospi_path(double x) { return cospi_eval(x).path; }
Path sinpi_path(double x) { return sinpi_eval(x).path; }

}  // namespace trig

SinCos<double> sincospi(double x) {
    const trig::Pair p = trig::sincospi_eval(x);
    return {p.s, p.c};
}

double cospi(double x) { return trig::cospi_eval(x).v; }

double sinpi(double x) { return trig::sinpi_eval(x).v; }

}  // namespace velta
