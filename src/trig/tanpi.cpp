// Correctly rounded tan(pi x) of a double argument: exact cases from
// the bits, then x = k/64 + h, a short polynomial for tan(pi h) combined with the
// tabulated tan(pi k/64) by the addition formula, kept when its rounding test
// passes, else the accurate double-double path tanpi_slow. Same arithmetic rules
// as the sine and cosine: every operation rounded on its own, the grouping of the derivation kept.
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

constexpr double INF = std::numeric_limits<double>::infinity();

// The tangent coefficients D0 ... D5 of tanpi_slow, (lo, hi).
constexpr DoubleDouble D[6] = {
    {from_bits(0x3ca1a62632712fc8), from_bits(0x400921fb54442d18)},
    {from_bits(0xbcc052338fbb4528), from_bits(0x4024abbce625be53)},
    {from_bits(0x3ced42454c5f85b3), from_bits(0x404466bc6775aad9)},
    {from_bits(0xbd00c7d6a971a560), from_bits(0x40645fff9b4b244d)},
    {from_bits(0x3d205970eff53274), from_bits(0x40845f46e96c3a0b)},
    {from_bits(0xbd3589489ad24fc4), from_bits(0x40a4630551cd123d)},
};
// D5.hi pre-split into two short halves.
constexpr double D5_HI_H = from_bits(0x40a4630550000000);  // 2609.5103759765625
constexpr double D5_HI_L = from_bits(0x3eecd123d0000000);  // 1.3740993836108828e-05

// A half-integer test for |x| >= 1/2 (the only significand bit below the units
// place is the one of weight 1/2).
bool is_half_integer(std::uint64_t ax) {
    const int e = static_cast<int>(ax >> 52) - 1023;
    if (e < -1 || e >= 52) return false;
    const std::uint64_t m = (ax & FRACTION_MASK) | (std::uint64_t{1} << 52);
    const int frac_bits = 52 - e;
    return (m & ((std::uint64_t{1} << frac_bits) - 1)) == std::uint64_t{1} << (frac_bits - 1);
}

struct Value {
    double v;
    Path path;
};

// The table path for x = k/64 + h, (t_lo, t_hi) = tan(pi k/64).
Value tan_table(double h, DoubleDouble tv) {
    const double t_lo = tv.lo;
    const double t_hi = tv.hi;
    const double u = h * h;
    const double u_lo = sq_lo(h, u);

    // 1. Tangent of pi h as C + C_lo.
    const double w = (from_bits(0x4024abbce625be51) + u * from_bits(0x404466bc677698e5)) +
                     (u * u) * (from_bits(0x40645fff70379ae3) + u * from_bits(0x4084626b091b7fd0));
    const double P = u * w;
    const double t = h * PI;
    const double v = h * (prod_err(u, w, P) + w * u_lo) + h * P;
    const SumErr tv_sum = two_sum(t, v);
    const double C = tv_sum.s;
    const double C_lo = (pi_err(h, t) + h * from_bits(0x3ca1a6444aa5b996)) + tv_sum.err;

    // 2. Addition formula: numerator D + D_lo, denominator E + E_lo.
    const SumErr dsum = two_sum(C, t_hi);
    const double Dn = dsum.s;
    const double Dn_lo = (C_lo + t_lo) + dsum.err;
    const double P2 = -(t_hi * C);
    const SumErr esum = two_sum(P2, 1.0);
    const double E = esum.s;
    const double E_lo = esum.err + ((-(t_hi * C_lo) - C * t_lo) + prod_err(C, -t_hi, P2));

    // 3. Quotient F + F'.
    const double q = 1.0 / E;
    const double F = Dn * q;
    const double m1 = -(F * E);
    const double m2 = -(F * E_lo);
    const double F2 = q * (((Dn + m1) + prod_err(E, -F, m1)) + ((Dn_lo + m2) + prod_err(E_lo, -F, m2)));

    // 4. Rounding test with b = 2^-73 + |F|*2^-64.
    const double b = from_bits(0x3b60000000000000) + std::fabs(F) * from_bits(0x3bf0000000000000);
    if (F + (b + F2) == F + (F2 - b)) return {F + F2, Path::Fast};
    const DoubleDouble slow = tanpi_slow(h, t_lo, t_hi);
    return {slow.lo + slow.hi, Path::Accurate};
}

Value tanpi_eval(double x) {
    const std::uint64_t ax = to_bits(x) & ABS_MASK;
    if (ax == 0) return {x, Path::Exact};
    if (ax >= EXP_INF) {
        if (ax > EXP_INF) return {x + x, Path::Exact};
        return {QUIET_NAN, Path::Exact};
    }
    if (ax >= 0x4330000000000000) return {std::copysign(0.0, x), Path::Exact};  // |x| >= 2^52
    if (ax >= 0x4000000000000000 && is_half_integer(ax)) return {INF, Path::Exact};  // |x| >= 2
    if (ax <= 0x3ca0000000000000) {  // 0 < |x| <= 2^-53: scaled so that pi*x keeps every bit
        const std::uint64_t e = ax >> 52;
        const double up = from_bits((2045 - e) << 52);   // 2^(1022 - E)
        const double down = from_bits((e + 1) << 52);    // 2^(E - 1022)
        const double X = x * up;
        const double R = PI * X;
        return {(R + (pi_err(X, R) + X * PI_LO)) * down, Path::Direct};
    }
    if (ax <= 0x3cb0000000000000) {  // 2^-53 < |x| <= 2^-52
        const double R = PI * x;
        return {R + (pi_err(x, R) + x * PI_LO), Path::Direct};
    }
    const double k = round_half_away(64.0 * x);
    const std::int64_t i = static_cast<std::int64_t>(k);
    const double h = x - k / 64.0;
    if (h == 0.0) {
        const std::uint64_t o = (i < 0 ? -static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i)) & 63;
        if (o == 0) return {std::copysign(0.0, x), Path::Exact};
        if (o == 16) return {std::copysign(1.0, x), Path::Exact};
        if (o == 32) return {std::copysign(INF, x), Path::Exact};
        if (o == 48) return {-std::copysign(1.0, x), Path::Exact};
    }
    return tan_table(h, TAN_PI_TABLE[static_cast<std::uint64_t>(i) & 127]);
}

}  // namespace

DoubleDouble tanpi_slow(double h, double t_lo, double t_hi) {
    // 1. Hi parts by Horner.
    const double z = h * h;
    const double q5 = z * D[5].hi;
    const double q4 = q5 + D[4].hi;
    const double p4 = z * q4;
    const double q3 = p4 + D[3].hi;
    const double p3 = z * q3;
    const double q2 = p3 + D[2].hi;
    const double p2 = z * q2;
    const double q1 = p2 + D[1].hi;
    const double p1 = z * q1;
    const double q0 = p1 + D[0].hi;
    const double o = h * q0;

    // 2. Low parts, innermost first.
    const double z_lo = sq_lo(h, z);
    const double l4 = ((q5 - (q4 - D[4].hi)) + D[4].lo) +
                      (prod_err_presplit(z, D5_HI_H, D5_HI_L, q5) + (z * D[5].lo + z_lo * D[5].hi));
    const double l3 = ((p4 - (q3 - D[3].hi)) + D[3].lo) + (prod_err(z, q4, p4) + (z * l4 + q4 * z_lo));
    const double l2 = ((p3 - (q2 - D[2].hi)) + D[2].lo) + (prod_err(z, q3, p3) + (z * l3 + q3 * z_lo));
    const double l1 = ((p2 - (q1 - D[1].hi)) + D[1].lo) + (prod_err(z, q2, p2) + (z * l2 + q2 * z_lo));
    const double l0 = ((p1 - (q0 - D[0].hi)) + D[0].lo) + (prod_err(z, q1, p1) + (z * l1 + q1 * z_lo));
    const double tau_lo = prod_err(q0, h, o) + h * l0;

    // 3. Numerator.
    const SumErr sn = two_sum(t_hi, o);
    const double s = sn.s;
    const double sigma = t_lo + tau_lo;
    const double G = sn.err + sigma;
    const double sG = s + G;
    const double n_lo = two_sum(t_lo, tau_lo).err + (G - (sG - s));
    const double N = sG + n_lo;

    // 4. Denominator.
    const double to = t_hi * o;
    const double r = 1.0 - to;
    const double r_lo = two_sum(-to, 1.0).err + (prod_err(o, -t_hi, -(t_hi * o)) + (-(t_hi * tau_lo) - t_lo * o));

    // 5. Quotient.
    const double inv = 1.0 / r;
    const double hi = inv * N;
    const double m1 = -(hi * r);
    const double m2 = -(hi * r_lo);
    const double lo = inv * (((N + m1) + prod_err(r, -hi, m1)) + (((n_lo - (N - sG)) + m2) + prod_err(r_lo, -hi, m2)));
    return {lo, hi};
}

Path tanpi_path(double x) { return tanpi_eval(x).path; }

}  // namespace trig

double tanpi(double x) { return trig::tanpi_eval(x).v; }

}  // namespace velta
