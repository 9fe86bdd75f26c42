// Single-precision sin(pi x), cos(pi x) and tan(pi x): evaluated in
// double precision with a fixed operation order (no fused multiply-add) and
// rounded once to single precision at the end.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "trig/double_double.hpp"
#include "trig/tables.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using trig::from_bits;
using trig::round_half_away;
using trig::SIN_PI_32_TABLE;
using trig::TAN_PI_32_TABLE;

// Returned for infinite arguments by all three functions. sincospi and cospi also return it for
// NaN, so they drop the sign and payload of an input NaN; tanpi returns x + x for NaN instead.
constexpr float QUIET_NAN_F = std::bit_cast<float>(std::uint32_t{0x7fc00000});
constexpr double PI = trig::PI;

// The bits of |x| and the integer test: E + tz >= 150 means x is an integer,
// E + tz = 150 that it is odd.
struct FloatBits {
    std::uint32_t b;  // |x|
    int exponent;     // E, the biased exponent field
    int trailing;     // tz, trailing zeros of the 23-bit fraction (23 when it is zero)
};

// Example: 3.0f has E = 128 and fraction 0x400000, so tz = 22 and E + tz = 150, which marks it
// odd. 2.0f has a zero fraction, so tz = 23 and E + tz = 151, which marks it even. Subnormals have
// E = 0, so they never pass the integer test.
FloatBits float_bits(float x) {
    // With the sign cleared, b orders like |x|, so every limit below is compared as a plain
    // integer. NaN patterns lie above 0x7f800000.
    const std::uint32_t b = std::bit_cast<std::uint32_t>(x) & 0x7fffffffu;
    const std::uint32_t fraction = b & 0x007fffffu;
    // std::countr_zero of zero is 32. Using 23 instead places the lowest set bit on the implicit
    // leading bit.
    const int tz = fraction == 0 ? 23 : std::countr_zero(fraction);
    return {b, static_cast<int>(b >> 23), tz};
}

// SMALL_LIMIT is tested with < and POLY_LIMIT with <=.
constexpr std::uint32_t SMALL_LIMIT = 0x38a2f984;  // 7.771237869746983e-05
constexpr std::uint32_t POLY_LIMIT = 0x3d800000;   // 1/16

// P_s(z) and P_c(z), Horner in z = x^2.
double small_sine_poly(double z) {
    // The callers multiply this by x, so x*P_s(x^2) stands for sin(pi x) up to x^9. It is used
    // only for |x| <= 1/16, and so is the cosine polynomial below.
    return PI + z * (from_bits(0xc014abbce625bbf2) +
                     z * (from_bits(0x400466bc675e116a) + z * (from_bits(0xbfe32d2c0b62d41c) + z * from_bits(0x3fb501ec4497cb7d))));
}

double small_cosine_poly(double z) {
    return 1.0 + z * (from_bits(0xc013bd3cc9be43f7) +
                      z * (from_bits(0x40103c1f08091fe0) + z * (from_bits(0xbff55d3ba3d94835) + z * from_bits(0x3fce173c2a00e74e))));
}

}  // namespace

// The small-argument branches run before the NaN and infinity tests because those bit patterns lie
// above both limits. ±0 takes the first branch, giving a sine of ±0 and a cosine of 1.
SinCos<float> sincospi(float x) {
    const FloatBits fb = float_bits(x);
    const double xd = x;
    if (fb.b < SMALL_LIMIT) {
        const double z = xd * xd;
        const double s = (PI + z * from_bits(0xc014abbce625be53)) * xd;
        // Here |x| < 2^-13, so the offset is below 2^-38, far under half an ulp of 1.0f. Under
        // round-to-nearest the result is 1.0f; cospi's small branch rounds the same way.
        const double c = 1.0 + xd * from_bits(0xbe60000000000000);  // 1 + x*(-2^-25)
        return {static_cast<float>(s), static_cast<float>(c)};
    }
    if (fb.b <= POLY_LIMIT) {
        const double z = xd * xd;
        return {static_cast<float>(small_sine_poly(z) * xd), static_cast<float>(small_cosine_poly(z))};
    }
    if (fb.b >= 0x7f800000u) return {QUIET_NAN_F, QUIET_NAN_F};
    // Every float at or above 2^24 has an ulp of at least 2, so it is an even integer.
    if (fb.b >= 0x4b800000u) return {std::copysign(0.0f, x), 1.0f};  // |x| >= 2^24
    if (fb.exponent + fb.trailing >= 150) {
        return {std::copysign(0.0f, x), fb.exponent + fb.trailing == 150 ? -1.0f : 1.0f};
    }
    // Table path: 32x = a + t, a an integer, |t| <= 1/2.
    const double c = 32.0 * xd;
    const double a = round_half_away(c);
    const std::int64_t f = static_cast<std::int64_t>(a);
    // The unsigned cast keeps a negative a congruent mod 64, and 64 steps of pi/32 make one full
    // period. The next line adds 16 steps, a shift of pi/2, which turns the sine entry into cos(pi
    // a/32).
    const double g = SIN_PI_32_TABLE[static_cast<std::uint64_t>(f) & 63];
    const double h = SIN_PI_32_TABLE[static_cast<std::uint64_t>(f + 16) & 63];
    const double t = c - a;
    const double l = t * t;
    // m stands for cos(pi t/32) - 1 and s for sin(pi t/32). Keeping m apart from its 1 lets g +
    // g*m add the small correction last.
    const double m = l * (from_bits(0xbf73bd3cc9be430b) + l * (from_bits(0x3ed03c1f070c2e27) + l * from_bits(0xbe155cc84bd94200)));
    const double s = t * (from_bits(0x3fb921fb54442d18) +
                          l * (from_bits(0xbf24abbce625abb1) + l * (from_bits(0x3e7466bc624f2776) + l * from_bits(0xbdb32c3a619d4a7e))));
    // This is angle addition: sine = g(1+m) + h*s and cosine = h(1+m) - g*s. Example x = 0.75: c =
    // 24 and t = 0, so the sine is entry 24, sin(3pi/4), and the cosine is entry 40, cos(3pi/4).
    const double sine = (g + g * m) + h * s;
    const double cosine = (h + h * m) - g * s;
    return {static_cast<float>(sine), static_cast<float>(cosine)};
}

float cospi(float x) {
    const FloatBits fb = float_bits(x);
    const double y = std::fabs(static_cast<double>(x));
    if (fb.b < SMALL_LIMIT) return static_cast<float>(1.0 - y * from_bits(0x3e60000000000000));  // 1 - y*2^-25
    if (fb.b <= POLY_LIMIT) return static_cast<float>(small_cosine_poly(y * y));
    if (fb.b >= 0x7f800000u) return QUIET_NAN_F;
    if (fb.b >= 0x4b800000u) return 1.0f;  // |x| >= 2^24
    if (fb.exponent + fb.trailing >= 150) return fb.exponent + fb.trailing == 150 ? -1.0f : 1.0f;
    // Quadrant path: y = k/2 + r, |r| <= 1/4.
    const double k = round_half_away(2.0 * y);
    const double r = y - k / 2.0;
    const double rho = r * r;
    const double rho2 = rho * rho;
    const double rho4 = rho2 * rho2;
    // S stands for sin(pi r) up to r^11 and C for cos(pi r) up to r^12. The terms are grouped in
    // pairs of powers of rho rather than by Horner's rule.
    const double S = r * ((from_bits(0x400921fb54442cf8) + from_bits(0xc014abbce6257778) * rho) +
                          rho2 * ((from_bits(0x400466bc670fa464) + from_bits(0xbfe32d2c627f47da) * rho) +
                                  rho2 * (from_bits(0x3fb5071be0a2d3da) + from_bits(0xbf7dd4e0ae5b9fcd) * rho)));
    const double C = ((1.0 + from_bits(0xc013bd3cc9be459b) * rho) + rho2 * (from_bits(0x40103c1f081b0c98) + from_bits(0xbff55d3c7dc25308) * rho)) +
                     rho4 * ((from_bits(0x3fce1f4fb6e12563) + from_bits(0xbf9a6c9c101c1182) * rho) + rho2 * from_bits(0x3f5f3d9faffda250));
    // k is never negative. cos(pi k/2 + pi r) cycles through C, -S, -C, S as k mod 4 runs from 0
    // to 3. Example x = 0.7: 2y = 1.4, so k = 1 and r = 0.2, giving -sin(0.2 pi).
    switch (static_cast<std::uint64_t>(static_cast<std::int64_t>(k)) & 3) {
        case 0: return static_cast<float>(C);
        case 1: return static_cast<float>(-S);
        case 2: return static_cast<float>(-C);
        default: return static_cast<float>(S);
    }
}

float tanpi(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t b = bits & 0x7fffffffu;
    if (b >= 0x4b800000u) {  // |x| >= 2^24, or not finite
        // x + x yields a quiet NaN. Finite inputs here are even integers, whose tangent is zero
        // with the sign of x.
        if (b > 0x7f800000u) return x + x;
        if (b == 0x7f800000u) return QUIET_NAN_F;
        return std::copysign(0.0f, x);
    }
    const double xd = x;
    const double y = 32.0 * xd;
    const double kd = round_half_away(y);
    const std::int64_t k = static_cast<std::int64_t>(kd);
    const double r = y - kd;
    // r == 0 means x = k/32, and since tan has period 1, j = |k| mod 32 fixes the value. Other j
    // fall through to the table path. Example x = -0.75: k = -24, j = 24 and the sign bit is set,
    // giving tan(-3pi/4) = 1.
    if (r == 0.0) {
        const std::uint64_t j = (k < 0 ? -static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k)) & 31;
        if (j == 0) return std::copysign(0.0f, x);
        if (j == 8) return std::copysign(1.0f, x);
        if (j == 16) return std::copysign(std::numeric_limits<float>::infinity(), x);
        if (j == 24) return (bits >> 31) == 0 ? -1.0f : 1.0f;
    }
    // x = ±0 already returned at r == 0, so only nonzero x reach this two-term odd series.
    if (b < 0x38d1b717u) {  // |x| below 9.999999747378752e-05
        return static_cast<float>((PI + (xd * xd) * from_bits(0x4024abbce625be53)) * xd);
    }
    const double u = r * r;
    const double z = r * (from_bits(0x3fb921fb54442cef) +
                          u * (from_bits(0x3f34abbce63a363e) + u * (from_bits(0x3eb466baced705e8) + u * from_bits(0x3e346a33cde88184))));
    const double T = TAN_PI_32_TABLE[static_cast<std::uint64_t>(k) & 63];
    // Addition formula with z for tan(pi r/32) and T for tan(pi k/32), taken at k mod 64. When k
    // mod 32 is 16 and r is nonzero, T is a huge finite pole entry and the quotient tends to -1/z.
    return static_cast<float>((z + T) / (1.0 - z * T));
}

}  // namespace velta
