// Error-free building blocks and double-double helpers.
// Every product and sum is rounded on its own: this code is only correct when the
// compiler neither contracts a*b+c into a fused multiply-add nor reassociates
// (the library is built with -ffp-contract=off -fno-fast-math). Formulas are
// written left to right in exactly the grouping that fixes the rounding.
#pragma once

#include <bit>
#include <cstdint>

namespace velta::trig {

// A double from its IEEE 754 bit pattern (constants are written that way).
constexpr double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
constexpr std::uint64_t to_bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Fields of a double's bit pattern.
inline constexpr std::uint64_t ABS_MASK = 0x7fffffffffffffff;
inline constexpr std::uint64_t EXP_INF = 0x7ff0000000000000;
inline constexpr std::uint64_t FRACTION_MASK = 0x000fffffffffffff;
inline constexpr double QUIET_NAN = from_bits(0x7ff8000000000000);

// The helpers below that are templates take V = double or a vector of
// doubles (GCC vector extensions) whose lanes round like doubles.

// An unevaluated sum hi + lo, stored lo first as the tables are.
template <class V>
struct DoubleDoubleOf {
    V lo;
    V hi;
};
using DoubleDouble = DoubleDoubleOf<double>;

inline constexpr double SPLITTER = from_bits(0x41a0000002000000);  // 134217729 = 2^27 + 1

// pi pieces: PI = PI_H - PI_T exactly, PI_LO = RN(pi - PI).
inline constexpr double PI = from_bits(0x400921fb54442d18);     // 3.141592653589793
inline constexpr double PI_H = from_bits(0x400921fb58000000);   // 3.1415926814079285
inline constexpr double PI_T = from_bits(0x3e5dde9740000000);   // 2.781813535079891e-08
inline constexpr double PI_LO = from_bits(0x3ca1a62633145c07);  // 1.2246467991473532e-16

template <class V>
struct SplitOf {
    V hi;
    V lo;
};
using Split = SplitOf<double>;

// split(a): t = a*(2^27+1); a_h = t + (a - t); a_l = a - a_h.
template <class V>
constexpr SplitOf<V> split(V a) {
    const V t = a * SPLITTER;
    const V hi = t + (a - t);
    return {hi, a - hi};
}

// The same with b given already split into two short halves b_hi + b_lo.
template <class V>
constexpr V prod_err_presplit(V a, V b_hi, V b_lo, V p) {
    const SplitOf<V> sa = split(a);
    return (((sa.hi * b_hi - p) + sa.hi * b_lo) + sa.lo * b_hi) + sa.lo * b_lo;
}

// prod_err(a, b, p) = a*b - p exactly, for p = RN(a*b).
template <class V>
constexpr V prod_err(V a, V b, V p) {
    const SplitOf<V> sb = split(b);
    return prod_err_presplit(a, sb.hi, sb.lo, p);
}

template <class V>
struct SumErrOf {
    V s;
    V err;
};
using SumErr = SumErrOf<double>;

// TwoSum(a, b): s = a + b and err = a + b - s exactly.
template <class V>
constexpr SumErrOf<V> two_sum(V a, V b) {
    const V s = a + b;
    const V a1 = s - b;
    const V b1 = s - a1;
    return {s, (a - a1) + (b - b1)};
}

// FastTwoSum(a, b) with |a| >= |b|.
template <class V>
constexpr SumErrOf<V> fast_two_sum(V a, V b) {
    const V s = a + b;
    return {s, b - (s - a)};
}

// sq_lo(r) = r*r - z exactly, for z = RN(r*r).
constexpr double sq_lo(double r, double z) {
    const Split sr = split(r);
    return ((sr.hi * sr.lo) + ((sr.hi * sr.lo) + (sr.hi * sr.hi - z))) + sr.lo * sr.lo;
}

// pi_err(v, R) = PI*v - R exactly, for R = RN(PI*v).
constexpr double pi_err(double v, double r) {
    const Split sv = split(v);
    return (((sv.hi * PI_H - r) + sv.lo * PI_H) - sv.hi * PI_T) - sv.lo * PI_T;
}

// The products and sums shared by the double-double helpers:
// (x.lo*y.hi + x.hi*y.lo) + prod_err(x.hi, y.hi, p).
template <class V>
constexpr V dd_cross(DoubleDoubleOf<V> x, DoubleDoubleOf<V> y, V p) {
    return (x.lo * y.hi + x.hi * y.lo) + prod_err(x.hi, y.hi, p);
}

template <class V>
constexpr DoubleDoubleOf<V> dd_mul(DoubleDoubleOf<V> x, DoubleDoubleOf<V> y) {
    const V p = x.hi * y.hi;
    return {dd_cross(x, y, p), p};
}

// x*y + 1.
constexpr DoubleDouble dd_mul_add_one(DoubleDouble x, DoubleDouble y) {
    const double p = x.hi * y.hi;
    const SumErr s = two_sum(p, 1.0);
    return {s.err + dd_cross(x, y, p), s.s};
}

// x*y + z with z dominant.
constexpr DoubleDouble dd_mul_add_fast(DoubleDouble x, DoubleDouble y, DoubleDouble z) {
    const double p = x.hi * y.hi;
    const SumErr s = fast_two_sum(z.hi, p);
    return {(z.lo + s.err) + dd_cross(x, y, p), s.s};
}

constexpr DoubleDouble dd_mul_scalar(DoubleDouble x, double c) {
    const double p = x.hi * c;
    return {prod_err(x.hi, c, p) + x.lo * c, p};
}

// x*y + z.
constexpr DoubleDouble dd_mul_add(DoubleDouble x, DoubleDouble y, DoubleDouble z) {
    const double p = x.hi * y.hi;
    const SumErr s = two_sum(p, z.hi);
    return {(z.lo + s.err) + dd_cross(x, y, p), s.s};
}

// The rounding test on (A, B, e): A + (e + B) and A + (B - e) are the same double.
constexpr bool rounding_test(double a, double b, double e) { return a + (e + b) == a + (b - e); }

// round_half_away(v): nearest integer, halves away from zero (v finite, |v| < 2^62).
// The integer part is taken by conversion, which is exact, so no library call is needed.
inline double round_half_away(double v) {
    const double t = static_cast<double>(static_cast<std::int64_t>(v));  // truncation toward zero
    const double d = v - t;  // exact: |d| < 1 and t, v share the binade or t = 0
    if (d >= 0.5) return t + 1.0;
    if (d <= -0.5) return t - 1.0;
    return t;
}

}  // namespace velta::trig
