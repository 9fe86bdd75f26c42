// The 32-byte vectors never cross a call: everything that takes them is
// inlined, so the ABI note about them without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// Every product and sum below is rounded on its own (the build passes
// -ffp-contract=off): the error-free transformations and the error bounds of
// the rounding tests depend on it.
#include "trig_table.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "fft/dispatch.hpp"
#include "trig/tables.hpp"
#include "util.hpp"

namespace velta::trig_table_detail {
namespace {

using trig::DoubleDouble;
using trig::PI;

// Most of the code below is written once for one entry (V = double) and for
// four side by side (V = Quad, GCC vector extensions; AVX where the processor
// has it): every lane rounds exactly like the scalar code.
typedef double Quad __attribute__((vector_size(32)));
typedef std::int64_t QuadMask __attribute__((vector_size(32)));
typedef float QuadSingle __attribute__((vector_size(16)));
constexpr std::size_t quad_lanes = 4;

template <class V>
using Dd = trig::DoubleDoubleOf<V>;

template <class V>
struct RotationOf {
    Dd<V> re;
    Dd<V> im;
};

template <class V>
[[gnu::always_inline]] inline V broadcast(double v) {
    return V{} + v;
}
template <class V>
[[gnu::always_inline]] inline Dd<V> broadcast(DoubleDouble v) {
    return {V{} + v.lo, V{} + v.hi};
}

template <class V>
[[gnu::always_inline]] inline V load(const double* source) {
    V v;
    std::memcpy(&v, source, sizeof v);
    return v;
}

[[gnu::always_inline]] inline double magnitude(double v) { return std::fabs(v); }
[[gnu::always_inline]] inline Quad magnitude(Quad v) {
    return reinterpret_cast<Quad>(reinterpret_cast<QuadMask>(v) & std::int64_t{0x7fffffffffffffff});
}

// The integer nearest v (ties to even), exactly, for |v| < 2^51.
template <class V>
[[gnu::always_inline]] inline V nearest_integer(V v) {
    constexpr double shift = 0x1.8p52;
    return (v + shift) - shift;
}

// v rounded to a multiple of 2^-26, for |v| <= 1: products of two such heads
// are multiples of 2^-52 below 1 in magnitude, and so are their sums and
// differences, all exact.
constexpr double fixed_head_unit = 0x1p-26;
template <class V>
[[gnu::always_inline]] inline V fixed_head(V v) {
    return nearest_integer(v * (1.0 / fixed_head_unit)) * fixed_head_unit;
}

template <class V>
[[gnu::always_inline]] constexpr Dd<V> negate(Dd<V> x) {
    return {-x.lo, -x.hi};
}

// x + y, normalised so that hi is the double nearest the sum.
template <class V>
[[gnu::always_inline]] constexpr Dd<V> add(Dd<V> x, Dd<V> y) {
    const trig::SumErrOf<V> s = trig::two_sum(x.hi, y.hi);
    const trig::SumErrOf<V> n = trig::fast_two_sum(s.s, s.err + (x.lo + y.lo));
    return {n.err, n.s};
}

template <class V>
[[gnu::always_inline]] constexpr RotationOf<V> multiply(const RotationOf<V>& x, const RotationOf<V>& y) {
    return {add(trig::dd_mul(x.re, y.re), negate(trig::dd_mul(x.im, y.im))),
            add(trig::dd_mul(x.re, y.im), trig::dd_mul(x.im, y.re))};
}

// 1/k in double-double, k an integer below 2^26.
constexpr DoubleDouble reciprocal(double k) {
    const double hi = 1.0 / k;
    const double p = hi * k;
    return {((1.0 - p) - trig::prod_err(hi, k, p)) / k, hi};
}

// The rotations are taken apart on a grid of 1/8192: e^(i pi k/64) from the
// sine table times e^(i pi l/8192), l < 128, from this one, times the rest.
constexpr std::size_t steps_per_sixty_fourth = 128;
constexpr double grid = 64.0 * steps_per_sixty_fourth;

// e^(i pi l/8192), l < 128, to about 2^-104: the Taylor series of sin and cos
// in double-double, evaluated while compiling.
constexpr std::array<RotationOf<double>, steps_per_sixty_fourth> step_rotations = [] {
    std::array<RotationOf<double>, steps_per_sixty_fourth> steps{};
    for (std::size_t l = 0; l < steps_per_sixty_fourth; ++l) {
        const DoubleDouble theta = trig::dd_mul(DoubleDouble{trig::PI_LO, PI}, DoubleDouble{0.0, static_cast<double>(l) / grid});
        const DoubleDouble z = trig::dd_mul(theta, theta);
        // theta^(2k+1)/(2k+1)! and theta^(2k)/(2k)!, |theta| <= pi/64: twelve terms reach below 2^-200.
        DoubleDouble sine = theta, cosine{0.0, 1.0}, odd = theta, even{0.0, 1.0};
        for (int k = 1; k <= 12; ++k) {
            even = trig::dd_mul(trig::dd_mul(even, z), reciprocal(-(2.0 * k - 1.0) * (2.0 * k)));
            odd = trig::dd_mul(trig::dd_mul(odd, z), reciprocal(-(2.0 * k) * (2.0 * k + 1.0)));
            cosine = add(cosine, even);
            sine = add(sine, odd);
        }
        steps[l] = {cosine, sine};
    }
    return steps;
}();

Denominator denominator_of(std::uint64_t m) {
    const double value = static_cast<double>(m);
    const trig::Split halves = trig::split(value);
    const trig::Split halves_on_grid = trig::split(grid * value);
    const double inverse = 1.0 / value;
    return {value, halves.hi, halves.lo, inverse, grid * value, halves_on_grid.hi, halves_on_grid.lo, inverse / grid,
            (m & (m - 1)) == 0 && m <= static_cast<std::uint64_t>(grid)};
}

// V from its lanes' values lane(0), lane(1), ...: built in registers, where
// writing the lanes one by one into a vector would make its load wait on
// the stores.
template <class V, class Lane>
[[gnu::always_inline]] inline V from_lanes(Lane lane) {
    if constexpr (std::is_same_v<V, double>) {
        return lane(0);
    } else {
        return Quad{lane(0), lane(1), lane(2), lane(3)};
    }
}

// e^(i pi k/8192) for the lanes' integers k: a row of the sine table times a step.
template <class V>
[[gnu::always_inline]] inline RotationOf<V> grid_rotation(V k) {
    constexpr std::size_t lanes = sizeof(V) / sizeof(double);
    const DoubleDouble* sines[lanes];
    const DoubleDouble* cosines[lanes];
    const RotationOf<double>* steps[lanes];
    for (std::size_t i = 0; i < lanes; ++i) {
        double lane;
        std::memcpy(&lane, reinterpret_cast<const char*>(&k) + i * sizeof lane, sizeof lane);
        const auto index = static_cast<std::uint64_t>(static_cast<std::int64_t>(lane));
        const std::uint64_t row = (index / steps_per_sixty_fourth) & 127;
        sines[i] = &trig::SIN_PI_TABLE[row];
        cosines[i] = &trig::SIN_PI_TABLE[(row + 32) & 127];
        steps[i] = &step_rotations[index % steps_per_sixty_fourth];
    }
    const RotationOf<V> coarse{{from_lanes<V>([&](std::size_t i) { return cosines[i]->lo; }),
                                from_lanes<V>([&](std::size_t i) { return cosines[i]->hi; })},
                               {from_lanes<V>([&](std::size_t i) { return sines[i]->lo; }),
                                from_lanes<V>([&](std::size_t i) { return sines[i]->hi; })}};
    const RotationOf<V> step{{from_lanes<V>([&](std::size_t i) { return steps[i]->re.lo; }),
                              from_lanes<V>([&](std::size_t i) { return steps[i]->re.hi; })},
                             {from_lanes<V>([&](std::size_t i) { return steps[i]->im.lo; }),
                              from_lanes<V>([&](std::size_t i) { return steps[i]->im.hi; })}};
    return multiply(coarse, step);
}

// e^(i pi n/m) for integer numerators n, |n| <= 2^40 and |n/m| < 2^37, to
// about 2^-100: n/m = k/8192 + r with |r| <= 1/16384, e^(i pi k/8192) from
// the two tables, e^(i pi r) by the start of its Taylor series.
template <class V>
[[gnu::always_inline]] inline RotationOf<V> rotation(V n, const Denominator& m) {
    const V n_on_grid = grid * n;  // exact
    const V k = nearest_integer(n_on_grid * m.inverse);
    const RotationOf<V> on_grid = grid_rotation(k);
    if (m.on_the_grid) return on_grid;
    // grid n - k m exactly: an integer of at most m/2 + 1 in magnitude.
    const V km = k * m.value;
    const V rest = (n_on_grid - km) - trig::prod_err_presplit(k, broadcast<V>(m.hi), broadcast<V>(m.lo), km);
    // r = rest / (grid m) as hi + lo: the quotient by the rounded inverse, and
    // what it misses, again by the inverse (its error is far below 2^-100).
    const V r_hi = rest * m.inverse_on_grid;
    const V r_product = r_hi * m.on_grid;
    const V r_lo = ((rest - r_product) -
                    trig::prod_err_presplit(r_hi, broadcast<V>(m.on_grid_hi), broadcast<V>(m.on_grid_lo), r_product)) *
                   m.inverse_on_grid;
    // theta = pi r, PI split as PI_H - PI_T; |theta| <= 1.92e-4.
    const V t_hi = PI * r_hi;
    const Dd<V> theta{trig::prod_err_presplit(r_hi, broadcast<V>(trig::PI_H), broadcast<V>(-trig::PI_T), t_hi) +
                          (trig::PI_LO * r_hi + PI * r_lo),
                      t_hi};
    const Dd<V> z = trig::dd_mul(theta, theta);
    // sin theta = theta + theta (z (-1/6 + z/120)) and cos theta = 1 + (-z/2 +
    // z^2/24): the terms in z^2 are below 2^-54 of the first, a double each.
    static constexpr DoubleDouble minus_sixth = reciprocal(-6.0);
    const Dd<V> z_sixth = trig::dd_mul(z, broadcast<V>(minus_sixth));
    const Dd<V> sine_factor{z_sixth.lo + (z.hi * z.hi) * (1.0 / 120.0), z_sixth.hi};
    const RotationOf<V> rest_rotation{
        add(broadcast<V>(DoubleDouble{0.0, 1.0}), Dd<V>{-0.5 * z.lo + (z.hi * z.hi) * (1.0 / 24.0), -0.5 * z.hi}),
        add(theta, trig::dd_mul(theta, sine_factor))};
    return multiply(on_grid, rest_rotation);
}

// The largest numerator and fraction the arithmetic above takes exactly.
constexpr std::uint64_t max_numerator = std::uint64_t{1} << 40;
constexpr std::uint64_t max_fraction = std::uint64_t{1} << 37;
// The entries' fractions q = n/m stay below this magnitude, and m is a double.
constexpr std::uint64_t max_entry_fraction = 4;
constexpr std::uint64_t max_denominator = std::uint64_t{1} << 53;
// Up to this denominator the short argument arithmetic rounds n (1/m's head +
// its rest) to the double nearest q (see `evaluate`).
constexpr std::uint64_t max_short_denominator = std::uint64_t{1} << 22;

// Error bounds. Double precision: a product of a coarse and a fine rotation
// is within 2^-76 of e^(i pi q) (the parts below the 26-bit fixed-point heads
// rounded and summed in double; the rotations themselves are within 2^-90: one
// from the tables within 2^-95, and a fine one is a chain of at most 15
// products by one of those, a coarse one a single product, each product adding 2^-102),
// pi (x - q) is known within 2^-73 (x - q within 2^-77 |q| or nearer, see
// `evaluate`), the Taylor step
// for x - q is within 2^-73 for |pi (x - q)| <= 2^-36, and the test's own sums
// of parts below 2^-24 round by at most 2^-78: 2^-71 covers them all.
constexpr double double_bound = 0x1p-71;
constexpr double double_turn_limit = 0x1p-36;
// Single precision: the plain double product and the second-order Taylor step
// (|pi (x - q)| <= 2^-17) are within 2^-50; the single-precision functions
// themselves, before their final rounding, are within 2^-52.4 (sin and cos
// of sincospi), 2^-48.1 (cospi) and 2^-47.2 |t| (1 + |t|) (tanpi) of the exact
// value for every float argument between 2^-13 and 4 in magnitude (measured
// over all of them).
constexpr double single_sincos_bound = 0x1p-48;
constexpr double single_cos_bound = 0x1p-45;
constexpr double single_tan_relative = 0x1p-45;
constexpr double single_own = 0x1p-49;
constexpr double single_turn_limit = 0x1p-17;
constexpr double single_smallest = 0x1p-13;
constexpr double single_largest = 4.0;

// v rounded to single precision at both ends of [v - e, v + e] is the same.
[[gnu::always_inline]] inline bool decides_single(double v, double e) {
    return static_cast<float>(v - e) == static_cast<float>(v + e);
}
[[gnu::always_inline]] inline QuadMask decides_single(Quad v, Quad e) {
    return __builtin_convertvector(__builtin_convertvector(v - e, QuadSingle) == __builtin_convertvector(v + e, QuadSingle),
                                   QuadMask);
}

template <class V>
[[gnu::always_inline]] inline auto all_lanes() {
    if constexpr (std::is_same_v<V, double>) {
        return true;
    } else {
        return QuadMask{} - 1;
    }
}

// hi + lo rounded to double at both ends of [lo - e, lo + e] is the same.
template <class V>
[[gnu::always_inline]] inline auto decides(V hi, V lo, V e) {
    return hi + (lo + e) == hi + (lo - e);
}

template <class T>
[[gnu::always_inline]] inline void store(T* destination, double v) {
    *destination = static_cast<T>(v);
}
template <class T>
[[gnu::always_inline]] inline void store(T* destination, Quad v) {
    if constexpr (std::is_same_v<T, float>) {
        const QuadSingle single = __builtin_convertvector(v, QuadSingle);
        std::memcpy(destination, &single, sizeof single);
    } else {
        std::memcpy(destination, &v, sizeof v);
    }
}
[[gnu::always_inline]] inline void store_decided(std::int64_t* destination, bool decided) {
    *destination = -static_cast<std::int64_t>(decided);
}
[[gnu::always_inline]] inline void store_decided(std::int64_t* destination, QuadMask decided) {
    std::memcpy(destination, &decided, sizeof decided);
}

}  // namespace

// What one block's loop reads: the coarse rotation W of its first entry (each
// part as its fixed-point head, the rest and the double nearest it), the fine
// rotations F, the fractions (1/m as its head of 26 bits and the rest; m,
// its two short halves and 1/m rounded) and the arguments.
struct Rotations::Inputs {
    double re_head, re_rest, re, im_head, im_rest, im;
    const double (*fine)[longest_block];
    double first_index, step, offset, inverse_head, inverse_rest;
    double denominator, denominator_hi, denominator_lo, inverse;
    Arithmetic arithmetic;
    bool nearest;  // the arguments are the doubles nearest the fractions
};

namespace {

// v rounded to T and back to double.
template <class T>
[[gnu::always_inline]] inline double in_precision(double v) {
    return static_cast<double>(static_cast<T>(v));
}
template <class T>
[[gnu::always_inline]] inline Quad in_precision(Quad v) {
    if constexpr (std::is_same_v<T, float>) {
        return __builtin_convertvector(__builtin_convertvector(v, QuadSingle), Quad);
    } else {
        return v;
    }
}

// Entries l ... l + lanes - 1 of a block, their fractions q = n/m formed by
// the arithmetic A (see `Rotations::Arithmetic`). Dyadic: the fractions are
// doubles, and an entry whose argument is not its fraction is left to the
// function. Nearest: the arguments are the doubles nearest the fractions,
// rounded to T, and are written into the block here.
template <class T, Function F, Rotations::Arithmetic A, bool Nearest, class V>
[[gnu::always_inline]] inline void evaluate(const Rotations::Inputs& in, std::size_t l, std::size_t at, Block<T>& out) {
    using Fine = Rotations::Fine;
    using Arithmetic = Rotations::Arithmetic;
    auto fine = [&](Fine::Part part) __attribute__((always_inline)) { return load<V>(in.fine[part] + l); };
    V index = broadcast<V>(in.first_index + static_cast<double>(l));
    if constexpr (!std::is_same_v<V, double>) index += Quad{0.0, 1.0, 2.0, 3.0};
    // j step + offset, exact; without an offset a zero keeps the sign of j step.
    V numerator = in.step * index;
    if (in.offset != 0.0) numerator += in.offset;
    V x;
    if constexpr (!Nearest) x = load<V>(out.arguments + at + l);
    // Entries the evaluation below may decide: the Taylor step holds for the
    // nearest arguments anyway. Where a value is zero (x a multiple of 1/2)
    // its rounding test fails, so the function settles it, sign and all.
    auto usable = all_lanes<V>();
    // pi (x - q), the turn from the fraction's rotation to the argument's.
    V turn{};
    const double turn_limit = std::is_same_v<T, double> ? double_turn_limit : single_turn_limit;
    if constexpr (A == Arithmetic::Dyadic) {
        // n times 1/m, a power of two: q itself.
        const V fraction = numerator * in.inverse_head;
        if constexpr (Nearest) x = in_precision<T>(fraction);
        if (std::is_same_v<T, float> || !Nearest) usable = x == fraction;
    } else if constexpr (A == Arithmetic::ShortDenominator) {
        // q = n/m as P + t: P = n (1/m)'s head, exact (27 bits times 26), t = n
        // times the rest (below 2^-25 |q|), both it and the rest rounded within
        // 2^-78 |q|; so P + t is within 2^-77 |q| of q, nearer than any point
        // halfway between doubles, which lies more than ulp(q)/(2m) > 2^-54 |q|/m
        // from q (m <= 2^22): P + t rounds to the double nearest q.
        const V head_product = numerator * in.inverse_head;
        const V rest_product = numerator * in.inverse_rest;
        if constexpr (Nearest) x = in_precision<T>(head_product + rest_product);
        // x - q = (x - P) - t, the first difference exact (x is within 2^-20 of P).
        turn = PI * ((x - head_product) - rest_product);
        if constexpr (!Nearest) usable = magnitude(turn) <= turn_limit;
    } else {
        // x = n/m, the quotient rounded, is the double nearest q, formed as
        // the functions' arguments are. x m = p + e exactly (m in two short
        // halves), and p - n is exact (p lies within 2^-19 |n| of n): so
        // (p - n) + e is x m - n rounded once, its product by 1/m rounded is
        // x - q within 3 2^-53 |x - q|, and the turn is within 2^-50 of its
        // value: 2^-86 where it is at most 2^-36.
        if constexpr (Nearest) x = in_precision<T>(numerator / in.denominator);
        const V p = x * in.denominator;
        const V e = trig::prod_err_presplit(x, broadcast<V>(in.denominator_hi), broadcast<V>(in.denominator_lo), p);
        turn = PI * (((p - numerator) + e) * in.inverse);
        if constexpr (!Nearest) usable = magnitude(turn) <= turn_limit;
    }
    if constexpr (Nearest) store<double>(out.arguments + at + l, x);
    if constexpr (std::is_same_v<T, float>) {
        const V size = magnitude(x);
        usable &= (size >= single_smallest) & (size <= single_largest);
    }
    if constexpr (std::is_same_v<T, double>) {
        const V fr_head = fine(Fine::ReHead), fr_rest = fine(Fine::ReRest);
        const V fi_head = fine(Fine::ImHead), fi_rest = fine(Fine::ImRest);
        // W F = W_head F_head + W_rest F_head + W F_rest: the first exact, the
        // others below 2^-26, each rounded.
        const V re_head = in.re_head * fr_head - in.im_head * fi_head;
        const V re_lo = (in.re_rest * fr_head - in.im_rest * fi_head) + (in.re * fr_rest - in.im * fi_rest);
        const V im_head = in.re_head * fi_head + in.im_head * fr_head;
        const V im_lo = (in.re_rest * fi_head + in.im_rest * fr_head) + (in.re * fi_rest + in.im * fr_rest);
        // Turned by pi (x - q): sin += turn cos, cos -= turn sin. A dyadic
        // fraction is its argument: no turn (a zero's sign could differ
        // without it, but a zero value is never decided).
        V sin_lo = im_lo, cos_lo = re_lo;
        if constexpr (A != Arithmetic::Dyadic) {
            sin_lo = im_lo + turn * (re_head + re_lo);
            cos_lo = re_lo - turn * (im_head + im_lo);
        }
        const V bound = broadcast<V>(double_bound);
        if constexpr (F == Function::SinCos) {
            store<T>(out.first + at + l, im_head + sin_lo);
            store<T>(out.second + at + l, re_head + cos_lo);
            store_decided(out.decided + at + l,
                          usable & decides(im_head, sin_lo, bound) & decides(re_head, cos_lo, bound));
        } else if constexpr (F == Function::Cos) {
            store<T>(out.first + at + l, re_head + cos_lo);
            store_decided(out.decided + at + l, usable & decides(re_head, cos_lo, bound));
        } else {
            // s/c in double-double, s and c normalised first: t + (s - t c)/c.
            const trig::SumErrOf<V> s = trig::two_sum(im_head, sin_lo);
            const trig::SumErrOf<V> c = trig::two_sum(re_head, cos_lo);
            const V t = s.s / c.s;
            const V tc = t * c.s;
            const V t_lo = (((s.s - tc) - trig::prod_err(t, c.s, tc)) + (s.err - t * c.err)) / c.s;
            const V tan_bound = ((2.0 * double_bound) * (1.0 + magnitude(t))) / magnitude(c.s);
            store<T>(out.first + at + l, t + t_lo);
            store<T>(out.second + at + l, c.s);
            store_decided(out.decided + at + l, usable & decides(t, t_lo, tan_bound) & decides(re_head, cos_lo, bound));
        }
    } else {
        const V fr = fine(Fine::Re), fi = fine(Fine::Im);
        const V c0 = in.re * fr - in.im * fi;
        const V s0 = in.re * fi + in.im * fr;
        // The second-order turn, none for a dyadic fraction (as above).
        V s = s0, c = c0;
        if constexpr (A != Arithmetic::Dyadic) {
            const V half_square = 0.5 * (turn * turn);
            s = s0 + (c0 * turn - s0 * half_square);
            c = c0 - (s0 * turn + c0 * half_square);
        }
        if constexpr (F == Function::SinCos) {
            const V bound = broadcast<V>(single_sincos_bound);
            store<T>(out.first + at + l, s);
            store<T>(out.second + at + l, c);
            store_decided(out.decided + at + l, usable & decides_single(s, bound) & decides_single(c, bound));
        } else if constexpr (F == Function::Cos) {
            store<T>(out.first + at + l, c);
            store_decided(out.decided + at + l, usable & decides_single(c, broadcast<V>(single_cos_bound)));
        } else {
            const V t = s / c;
            const V a = 1.0 + magnitude(t);
            const V bound = single_tan_relative * (magnitude(t) * a) + single_own * (a * a);
            store<T>(out.first + at + l, t);
            store<T>(out.second + at + l, c);
            store_decided(out.decided + at + l,
                          usable & decides_single(t, bound) & decides_single(c, broadcast<V>(single_cos_bound)));
        }
    }
}

template <class T, Function F, Rotations::Arithmetic A, bool Nearest>
[[gnu::always_inline]] inline void evaluate_lanes(const Rotations::Inputs& in, std::size_t length, std::size_t at,
                                                  Block<T>& out) {
    std::size_t l = 0;
    for (; l + quad_lanes <= length; l += quad_lanes) evaluate<T, F, A, Nearest, Quad>(in, l, at, out);
    for (; l < length; ++l) evaluate<T, F, A, Nearest, double>(in, l, at, out);
}

template <class T, Function F, Rotations::Arithmetic A>
[[gnu::always_inline]] inline void evaluate_arguments(const Rotations::Inputs& in, std::size_t length, std::size_t at,
                                                      Block<T>& out) {
    if (in.nearest) {
        evaluate_lanes<T, F, A, true>(in, length, at, out);
    } else {
        evaluate_lanes<T, F, A, false>(in, length, at, out);
    }
}

// The `length` entries of one block, into `out` from position `at` on.
template <class T, Function F>
[[gnu::always_inline]] inline void evaluate_block(const Rotations::Inputs& inputs, std::size_t length, std::size_t at,
                                                  Block<T>& out) {
    // A copy the stores into `out` cannot alias, so its values stay in registers.
    const Rotations::Inputs in = inputs;
    using Arithmetic = Rotations::Arithmetic;
    switch (in.arithmetic) {
        case Arithmetic::Dyadic:
            evaluate_arguments<T, F, Arithmetic::Dyadic>(in, length, at, out);
            break;
        case Arithmetic::ShortDenominator:
            evaluate_arguments<T, F, Arithmetic::ShortDenominator>(in, length, at, out);
            break;
        case Arithmetic::LongDenominator:
            evaluate_arguments<T, F, Arithmetic::LongDenominator>(in, length, at, out);
            break;
    }
}

// Rotations as rows of their parts (re lo, re, im lo, im), each row whole vectors long.
enum RotationPart { ReLo, Re, ImLo, Im, RotationParts };

template <std::size_t Length>
[[gnu::always_inline]] inline RotationOf<Quad> load_rotations(const double (&rows)[RotationParts][Length], std::size_t at) {
    return {{load<Quad>(rows[ReLo] + at), load<Quad>(rows[Re] + at)}, {load<Quad>(rows[ImLo] + at), load<Quad>(rows[Im] + at)}};
}
template <std::size_t Length>
[[gnu::always_inline]] inline void store_rotations(double (&rows)[RotationParts][Length], std::size_t at,
                                                   const RotationOf<Quad>& r) {
    std::memcpy(rows[ReLo] + at, &r.re.lo, sizeof(Quad));
    std::memcpy(rows[Re] + at, &r.re.hi, sizeof(Quad));
    std::memcpy(rows[ImLo] + at, &r.im.lo, sizeof(Quad));
    std::memcpy(rows[Im] + at, &r.im.hi, sizeof(Quad));
}

// Lane `lane` of each part of r in every lane.
template <int Lane>
[[gnu::always_inline]] inline RotationOf<Quad> broadcast_lane(const RotationOf<Quad>& r) {
    auto spread = [](Quad v) { return __builtin_shufflevector(v, v, Lane, Lane, Lane, Lane); };
    return {{spread(r.re.lo), spread(r.re.hi)}, {spread(r.im.lo), spread(r.im.hi)}};
}

// The fine rotations of entries l ... l+3 in the parts a block's loop reads
// (see Rotations::Fine).
[[gnu::always_inline]] inline void store_fine(double (&fine)[Rotations::Fine::Parts][Rotations::longest_block],
                                              std::size_t l, const RotationOf<Quad>& r) {
    using Fine = Rotations::Fine;
    const Quad re_head = fixed_head(r.re.hi);
    const Quad im_head = fixed_head(r.im.hi);
    const Quad re_rest = (r.re.hi - re_head) + r.re.lo;
    const Quad im_rest = (r.im.hi - im_head) + r.im.lo;
    std::memcpy(fine[Fine::ReHead] + l, &re_head, sizeof(Quad));
    std::memcpy(fine[Fine::ReRest] + l, &re_rest, sizeof(Quad));
    std::memcpy(fine[Fine::Re] + l, &r.re.hi, sizeof(Quad));
    std::memcpy(fine[Fine::ImHead] + l, &im_head, sizeof(Quad));
    std::memcpy(fine[Fine::ImRest] + l, &im_rest, sizeof(Quad));
    std::memcpy(fine[Fine::Im] + l, &r.im.hi, sizeof(Quad));
}

}  // namespace

Rotations::Rotations(FractionSequence fractions, std::size_t count) : fractions_(fractions) {
    // About the square root of the count, so that fine and coarse rotations are few.
    block_ = std::clamp<std::size_t>(std::bit_ceil(static_cast<std::size_t>(std::sqrt(static_cast<double>(count)))),
                                     quad_lanes, longest_block);
    blocks_total_ = (count + block_ - 1) >> std::countr_zero(block_);
    // The coarse rotations are made a group of blocks at a time: the
    // numerators up to the end of the last group must be exact.
    const std::size_t reach = (blocks_total_ + coarse_group - 1) / coarse_group * coarse_group * block_;
    const auto magnitude = [](std::int64_t v) { return v < 0 ? -static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); };
    const std::uint64_t step = magnitude(fractions.step);
    const std::uint64_t offset = magnitude(fractions.offset);
    // The largest numerator within 2^40 and its quotient by the denominator
    // below 2^37, the entries' fractions below 4, told without a division: a
    // short table's start is cheap.
    const auto reached = checked_mul(step, reach);
    const std::uint64_t denominator = fractions.denominator;
    usable_ = denominator >= 1 && denominator <= max_denominator && offset <= max_numerator && reached &&
              *reached <= max_numerator - offset &&
              ((*reached + offset) >> std::countr_zero(max_fraction)) < denominator &&
              step * (count - 1) + offset < max_entry_fraction * denominator;
    if (!usable_) return;
    denominator_ = denominator_of(denominator);
    const Denominator& m = denominator_;
    // 1/m = hi + lo: the rounded inverse, and what it misses, 1 - hi m
    // (exact) times hi; hi's first 26 bits, and the rest. The head is cut
    // towards zero, so the rest is never negative (for a power of two m the
    // head is 1/m exactly) and n times it keeps the sign of a zero n.
    const double inverse_product = m.inverse * m.value;
    const double inverse_lo =
        ((1.0 - inverse_product) - trig::prod_err_presplit(m.inverse, m.hi, m.lo, inverse_product)) * m.inverse;
    constexpr std::uint64_t below_head = (std::uint64_t{1} << 27) - 1;
    inverse_head_ = trig::from_bits(trig::to_bits(m.inverse) & ~below_head);
    inverse_rest_ = (m.inverse - inverse_head_) + inverse_lo;
    if ((denominator & (denominator - 1)) == 0) {
        arithmetic_ = Arithmetic::Dyadic;
    } else if (denominator <= max_short_denominator) {
        arithmetic_ = Arithmetic::ShortDenominator;
    } else {
        arithmetic_ = Arithmetic::LongDenominator;
    }
    // F_1 ... F_4 and the first group of coarse rotations from the tables,
    // then the other fine rotations as products F_l = F_(l-4) F_4, in one
    // pass of the copy: a product costs a fifth of a rotation from the tables.
    static_assert(longest_block % quad_lanes == 0 && coarse_group % quad_lanes == 0);
    static_assert(RotationParts == rotation_parts);
    const std::size_t coarse = std::min(blocks_total_, coarse_group);
    const auto numerator = [&](std::size_t l) { return static_cast<double>(fractions.step) * static_cast<double>(l); };
    // The lanes past the last coarse numerator take any value: zero.
    double coarse_numerators[coarse_group] = {};
    for (std::size_t h = 0; h < coarse; ++h) coarse_numerators[h] = coarse_numerator(h);
    fft::run_copy(fft::wide_copy_enabled(), [&](auto) {
        // F_4, F_1, F_2, F_3; with F_0 = 1 the first four, and F_4 for the products.
        const RotationOf<Quad> from_tables = rotation(Quad{numerator(4), numerator(1), numerator(2), numerator(3)}, m);
        const RotationOf<Quad> fourth = broadcast_lane<0>(from_tables);
        const QuadMask first_lane{-1, 0, 0, 0};
        auto with_one = [&](Quad v, double one) {
            return reinterpret_cast<Quad>((reinterpret_cast<QuadMask>(v) & ~first_lane) |
                                          (reinterpret_cast<QuadMask>(broadcast<Quad>(one)) & first_lane));
        };
        RotationOf<Quad> fine{{with_one(from_tables.re.lo, 0.0), with_one(from_tables.re.hi, 1.0)},
                              {with_one(from_tables.im.lo, 0.0), with_one(from_tables.im.hi, 0.0)}};
        for (std::size_t l = 0;; l += quad_lanes) {
            store_fine(fine_, l, fine);
            if (l + quad_lanes >= block_) break;
            fine = multiply(fine, fourth);
        }
        for (std::size_t h = 0; h < coarse; h += quad_lanes)
            store_rotations(first_coarse_, h, rotation(load<Quad>(coarse_numerators + h), m));
    });
}

// step*(block*h) + offset, exact.
double Rotations::coarse_numerator(std::size_t h) const {
    return static_cast<double>(fractions_.offset) +
           static_cast<double>(fractions_.step) * static_cast<double>(h * block_);
}

template <class T, Function F>
void Rotations::next(std::size_t length, bool nearest, Block<T>& out) {
    if (!usable_) {
        // The arguments for the library functions' calls, formed as above.
        for (std::size_t l = 0; nearest && l < length; ++l) {
            double numerator = static_cast<double>(fractions_.step) * static_cast<double>(blocks_ * block_ + l);
            if (fractions_.offset != 0) numerator += static_cast<double>(fractions_.offset);
            out.arguments[l] = static_cast<double>(static_cast<T>(numerator / static_cast<double>(fractions_.denominator)));
        }
        std::fill(out.decided, out.decided + length, 0);
        out.all_decided = false;
        blocks_ += (length + block_ - 1) / block_;
        return;
    }
    const Denominator& m = denominator_;
    // Every block of the batch in one call of the copy: a call per block cost
    // as much as the entries of a short one.
    fft::run_copy(fft::wide_copy_enabled(), [&](auto) {
        for (std::size_t at = 0; at < length; at += block_, ++blocks_) {
            const std::size_t slot = blocks_ % coarse_group;
            if (slot == 0 && blocks_ > 0) {
                // This group's rotations: the first group's turned by e^(i pi step (block blocks)/m).
                const double numerator = static_cast<double>(fractions_.step) * static_cast<double>(blocks_ * block_);
                const RotationOf<double> group = rotation(numerator, m);
                const RotationOf<Quad> turn{broadcast<Quad>(group.re), broadcast<Quad>(group.im)};
                for (std::size_t h = 0; h < coarse_group; h += quad_lanes)
                    store_rotations(coarse_, h, multiply(load_rotations(first_coarse_, h), turn));
            }
            const double (&coarse)[rotation_parts][coarse_group] = blocks_ < coarse_group ? first_coarse_ : coarse_;
            const double re = coarse[Re][slot];
            const double im = coarse[Im][slot];
            const double re_head = fixed_head(re);
            const double im_head = fixed_head(im);
            const Inputs inputs{re_head,
                                (re - re_head) + coarse[ReLo][slot],
                                re,
                                im_head,
                                (im - im_head) + coarse[ImLo][slot],
                                im,
                                fine_,
                                static_cast<double>(blocks_ * block_),
                                static_cast<double>(fractions_.step),
                                static_cast<double>(fractions_.offset),
                                inverse_head_,
                                inverse_rest_,
                                m.value,
                                m.hi,
                                m.lo,
                                m.inverse,
                                arithmetic_,
                                nearest};
            evaluate_block<T, F>(inputs, std::min(block_, length - at), at, out);
        }
        // A full batch's masks ANDed: all ones where every entry is decided.
        static_assert(Block<T>::capacity % quad_lanes == 0);
        out.all_decided = false;
        if (length != Block<T>::capacity) return;
        QuadMask every = all_lanes<Quad>();
        for (std::size_t l = 0; l < length; l += quad_lanes) {
            QuadMask decided;
            std::memcpy(&decided, out.decided + l, sizeof decided);
            every &= decided;
        }
        out.all_decided = (every[0] & every[1] & every[2] & every[3]) != 0;
    });
}

template void Rotations::next<float, Function::SinCos>(std::size_t, bool, Block<float>&);
template void Rotations::next<float, Function::Cos>(std::size_t, bool, Block<float>&);
template void Rotations::next<float, Function::TanCos>(std::size_t, bool, Block<float>&);
template void Rotations::next<double, Function::SinCos>(std::size_t, bool, Block<double>&);
template void Rotations::next<double, Function::Cos>(std::size_t, bool, Block<double>&);
template void Rotations::next<double, Function::TanCos>(std::size_t, bool, Block<double>&);

}  // namespace velta::trig_table_detail
