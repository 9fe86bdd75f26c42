// The fixed-length DST-II kernels: values against the long double sums, their
// states, the identities of the fold, and the kernel frame.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dct2_kernel_checks.hpp"
#include "kernel_checks.hpp"
#include "kernels/dst2.hpp"
#include "reference.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using testing::random_values;
using testing::transformed;

// Every length here has a specialized kernel. state_of and plain_formulas dispatch on exactly
// these values, so a new length needs a case in both, because their default branches assume 16.
constexpr std::size_t kLengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 16};

template <class T>
ExecutorHandle<T> make(std::size_t n) {
    auto kernel = make_dst2_kernel<T>(n);
    EXPECT_TRUE(kernel.has_value());
    return *kernel;
}

template <class T>
class Dst2KernelTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst2KernelTest, Precisions);

TYPED_TEST(Dst2KernelTest, MatchesReferenceSums) {
    using T = TypeParam;
    // Relative RMS bounds near one unit of roundoff: about 2.5 float epsilons and 2.7 double
    // epsilons.
    const double bound = std::is_same_v<T, float> ? 3e-7 : 6e-16;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        EXPECT_EQ(kernel->length(), n);
        // The fixed-length kernels need no scratch. The in-place test below relies on this when it
        // passes a scratch buffer that must stay untouched.
        EXPECT_EQ(kernel->scratch_length(), 0u);
        for (unsigned seed = 0; seed < 4; ++seed) {
            const auto x = random_values<T>(n, seed);
            const auto y = transformed(*kernel, x);
            EXPECT_LT(reference::relative_rms_error<T>(y, reference::dst2<T>(x)), bound) << "N = " << n;
        }
    }
}

// An impulse at n gives sin(pi (2n+1)(k+1)/(2N)) in every output.
TYPED_TEST(Dst2KernelTest, ImpulsesGiveTheSines) {
    using T = TypeParam;
    // Every output is at most 1 in magnitude, so four epsilons used as an absolute bound allow a
    // few roundings of a value near 1.
    const double ulp = std::numeric_limits<T>::epsilon();
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        for (std::size_t at = 0; at < n; ++at) {
            std::vector<T> x(n, T(0));
            x[at] = T(1);
            const auto y = transformed(*kernel, x);
            for (std::size_t k = 0; k < n; ++k) {
                // The angle is passed as an exact integer ratio, so no rounded argument enters the
                // expected value. For example, N = 4, at = 1, k = 2 gives sin(pi * 9 / 8).
                const double expected = static_cast<double>(reference::sin_pi_ratio((2 * at + 1) * (k + 1), 2 * n));
                EXPECT_NEAR(y[k], expected, 4 * ulp) << "N = " << n << " at " << at << " k = " << k;
            }
        }
    }
}

TYPED_TEST(Dst2KernelTest, FoldIdentities) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        // The last output is the alternating sum; equal values give c for odd N, 0 for even N.
        const T c = T(0.375);
        const auto flat = transformed(*kernel, std::vector<T>(n, c));
        EXPECT_EQ(flat[n - 1], n % 2 == 1 ? c : T(0)) << "N = " << n;
        const auto x = random_values<T>(n, 7);
        // A block symmetric about its centre has no odd outputs.
        std::vector<T> symmetric(n);
        // Mirrors the first half onto the second, so x[i] equals x[n-1-i] and every fold
        // difference d is zero. The odd-indexed outputs are built only from d, so they come out as
        // exact zeros rather than small values.
        for (std::size_t i = 0; i < n; ++i) symmetric[i] = x[std::min(i, n - 1 - i)];
        const auto y = transformed(*kernel, symmetric);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(y[k], T(0)) << "N = " << n << " k = " << k;
    }
}

// The fractions of each state pair, as the kernels list them.
struct StatePair {
    // The angle is this ratio times pi: {1, 8} means pi/8.
    int numerator;
    int denominator;
};
// N = 2 and 3 get the empty list because those kernels keep no state and use only the literals R
// and H. For N = 16 the fraction 1/8 appears twice, at pairs 4 and 7, which plain_formulas reads
// as the first and second pi/8 pairs.
const std::vector<StatePair>& state_pairs(std::size_t n) {
    static const std::vector<StatePair> none;
    static const std::vector<StatePair> p4{{1, 8}}, p5{{1, 10}, {3, 10}}, p6{{1, 12}},
        p7{{1, 14}, {1, 7}, {3, 14}}, p8{{1, 8}, {1, 16}, {3, 16}}, p9{{1, 18}, {1, 9}, {1, 6}, {2, 9}},
        p16{{1, 32}, {3, 32}, {5, 32}, {7, 32}, {1, 8}, {1, 16}, {3, 16}, {1, 8}};
    switch (n) {
        case 4: return p4;
        case 5: return p5;
        case 6: return p6;
        case 7: return p7;
        case 8: return p8;
        case 9: return p9;
        case 16: return p16;
        default: return none;
    }
}

template <class T, std::size_t N>
std::vector<T> state_of(const ExecutorHandle<T>& handle) {
    // The state is reachable only through the concrete kernel type, so the handle is cast to
    // Dst2Kernel<T, N>. A kernel of another length makes the cast null, which records a failure
    // and yields an empty vector that then fails the callers' size checks.
    const auto* kernel = dynamic_cast<const Dst2Kernel<T, N>*>(handle.get());
    EXPECT_NE(kernel, nullptr);
    if (kernel == nullptr) return {};
    return {kernel->state().begin(), kernel->state().end()};
}

template <class T>
std::vector<T> state_of(const ExecutorHandle<T>& handle, std::size_t n) {
    // Maps the runtime length to the template argument. Any length not listed falls to 16, where
    // the cast fails unless the kernel really has 16 points.
    switch (n) {
        case 2: return state_of<T, 2>(handle);
        case 3: return state_of<T, 3>(handle);
        case 4: return state_of<T, 4>(handle);
        case 5: return state_of<T, 5>(handle);
        case 6: return state_of<T, 6>(handle);
        case 7: return state_of<T, 7>(handle);
        case 8: return state_of<T, 8>(handle);
        case 9: return state_of<T, 9>(handle);
        default: return state_of<T, 16>(handle);
    }
}

TEST(Dst2KernelState, DoubleStateIsSincospiAtTheNegatedFraction) {
    for (std::size_t n : kLengths) {
        const auto state = state_of<double>(make<double>(n), n);
        const auto& pairs = state_pairs(n);
        // The state holds two values per pair, cosine first, so its size is twice the pair count:
        // 16 values for N = 16 and none for N = 2.
        ASSERT_EQ(state.size(), 2 * pairs.size()) << "N = " << n;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // sincospi yields sine then cosine. The comparisons are exact, so the stored cos(-t)
            // and -sin(-t), with t = numerator/denominator, must match this very evaluation at the
            // negated fraction.
            const auto [sine, cosine] = sincospi(-(static_cast<double>(pairs[i].numerator) / pairs[i].denominator));
            EXPECT_EQ(state[2 * i], cosine) << "N = " << n << " pair " << i;
            EXPECT_EQ(state[2 * i + 1], -sine) << "N = " << n << " pair " << i;
        }
    }
}

TEST(Dst2KernelState, NineHoldsTheValuesOfTheDoubleArguments) {
    // Correctly rounded at the double nearest the fraction, which differs in the
    // last place from the correctly rounded value of the exact angle.
    const auto state = state_of<double>(make<double>(9), 9);
    // Index 1 is the sine slot of pair 0 (1/18), index 4 the cosine slot of pair 2 (1/6), and
    // index 7 the sine slot of pair 3 (2/9).
    EXPECT_EQ(state[1], 0.17364817766693033);
    EXPECT_EQ(state[4], 0.8660254037844387);
    EXPECT_EQ(state[7], 0.6427876096865393);
}

TEST(Dst2KernelState, SingleStateIsCorrectlyRoundedButTwoValuesOfTheSevenPointKernel) {
    for (std::size_t n : kLengths) {
        const auto state = state_of<float>(make<float>(n), n);
        const auto& pairs = state_pairs(n);
        ASSERT_EQ(state.size(), 2 * pairs.size()) << "N = " << n;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // The first argument selects cosine (true) or sine (false), matching the even and odd
            // slots of the state.
            EXPECT_EQ(state[2 * i], testing::rounded_trig_pi<float>(true, pairs[i].numerator, pairs[i].denominator));
            const float sine = testing::rounded_trig_pi<float>(false, pairs[i].numerator, pairs[i].denominator);
            // For the first two pairs of N = 7 (1/14 and 1/7) the stored sine is the next float
            // above the correctly rounded one. For a positive float, adding 1 to its bit pattern
            // gives that next value.
            if (n == 7 && i < 2) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(state[2 * i + 1]), std::bit_cast<std::uint32_t>(sine) + 1);
            } else {
                EXPECT_EQ(state[2 * i + 1], sine) << "N = " << n << " pair " << i;
            }
        }
    }
    // Fixed bit patterns pin four values independently of rounded_trig_pi: the two bumped N = 7
    // sines, the N = 4 cosine of pi/8, and the N = 9 sine slot of pair 2.
    const auto seven = state_of<float>(make<float>(7), 7);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seven[1]), 0x3E63DC88u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seven[3]), 0x3EDE2603u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state_of<float>(make<float>(4), 4)[0]), 0x3F6C835Eu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state_of<float>(make<float>(9), 9)[5]), 0x3F000000u);
}

// Every kernel's formulas written plainly: the fold, then each output as its
// terms read left to right, grouped where the formulas group them and with the
// named intermediates computed once. C and S are the state's cosines and sines
// in the kernel's order, R = sqrt(1/2) and H = sin(pi/3) the literals.
template <class T>
std::vector<T> plain_formulas(const std::vector<T>& x, const std::vector<T>& c) {
    // Folds the block into sums s and differences d of mirrored samples. For example, N = 5 gives
    // s[0] = x0 + x4, d[1] = x1 - x3, and the middle sample x2 as m.
    const std::size_t n = x.size();
    std::vector<T> s(n / 2), d(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) {
        s[i] = x[i] + x[n - 1 - i];
        d[i] = x[i] - x[n - 1 - i];
    }
    // For even N this reads x[N/2], but no even case uses it.
    const T m = x[n / 2];  // the middle sample, for odd N
    const T R = testing::sqrt_half_literal<T>();
    // Bit-for-bit agreement requires these literals to equal the constants the kernels produce
    // their outputs with.
    const T H = sizeof(T) == 8 ? T(0.8660254037844386) : T(0.8660254f);
    const T half = T(0.5);
    // Floating-point addition is not associative, so each expression keeps the kernel's grouping
    // and term order. Regrouping a single output can break the exact comparison in
    // PlainFormulasBitForBit.
    switch (n) {
        case 2: return {R * (x[0] + x[1]), x[0] - x[1]};
        case 3: return {m + half * s[0], H * d[0], s[0] - m};
        case 4: {
            const T C8 = c[0], S8 = c[1];
            return {S8 * s[0] + C8 * s[1], R * (d[0] + d[1]), C8 * s[0] - S8 * s[1], d[0] - d[1]};
        }
        case 5: {
            const T C10 = c[0], S10 = c[1], C310 = c[2], S310 = c[3];
            return {m + S10 * s[0] + S310 * s[1], C310 * d[0] + C10 * d[1], S310 * s[0] + S10 * s[1] - m,
                    C10 * d[0] - C310 * d[1], m + s[0] - s[1]};
        }
        case 6: {
            const T C12 = c[0], S12 = c[1];
            // t is shared by outputs 0, 2 and 4.
            const T t = R * s[1];
            return {t + S12 * s[0] + C12 * s[2], d[1] + half * (d[2] + d[0]), t + R * (s[0] - s[2]),
                    H * (d[0] - d[2]),           C12 * s[0] - t + S12 * s[2], d[2] + (d[0] - d[1])};
        }
        case 7: {
            const T C14 = c[0], S14 = c[1], C7 = c[2], S7 = c[3], C314 = c[4], S314 = c[5];
            return {m + S14 * s[0] + S314 * s[1] + C7 * s[2], S7 * d[0] + C14 * d[1] + C314 * d[2],
                    S314 * s[0] - m + C7 * s[1] - S14 * s[2], C314 * d[0] + S7 * d[1] - C14 * d[2],
                    m + C7 * s[0] - S14 * s[1] - S314 * s[2], C14 * d[0] - C314 * d[1] + S7 * d[2],
                    s[2] + (s[0] - s[1]) - m};
        }
        case 8: {
            const T C8 = c[0], S8 = c[1], C16 = c[2], S16 = c[3], C316 = c[4], S316 = c[5];
            // For N = 8 the differences fold a second time. p and q pair d[0] with d[3] and d[1]
            // with d[2] and feed outputs 1 and 5, while u and v feed outputs 3 and 7.
            const T p = d[0] + d[3], q = d[1] + d[2], u = d[0] - d[3], v = d[1] - d[2];
            return {S16 * s[0] + S316 * s[1] + C316 * s[2] + C16 * s[3], S8 * p + C8 * q,
                    S316 * s[0] + C16 * s[1] + S16 * s[2] - C316 * s[3], R * (u + v),
                    C316 * s[0] + S16 * s[1] - C16 * s[2] + S316 * s[3], C8 * p - S8 * q,
                    C16 * s[0] - C316 * s[1] + S316 * s[2] - S16 * s[3], u - v};
        }
        case 9: {
            const T C18 = c[0], S18 = c[1], C9 = c[2], S9 = c[3], C6 = c[4], S6 = c[5], C29 = c[6], S29 = c[7];
            // w is the one product shared by outputs 1, 3 and 7.
            const T w = C6 * d[1];
            return {m + S6 * s[1] + S18 * s[0] + C29 * s[2] + C9 * s[3], w + S9 * d[0] + C18 * d[2] + S29 * d[3],
                    s[1] - m + S6 * (s[2] + s[0] - s[3]),                  w + S29 * d[0] - S9 * d[2] - C18 * d[3],
                    m + S6 * s[1] + C29 * s[0] - C9 * s[2] - S18 * s[3],   C6 * (d[3] + (d[0] - d[2])),
                    C9 * s[0] - S6 * s[1] - S18 * s[2] - m + C29 * s[3],   C18 * d[0] - w + S29 * d[2] - S9 * d[3],
                    m + s[2] + (s[0] - s[1]) - s[3]};
        }
        // Only N = 16 fits this branch, since it indexes s[7] and d[7].
        default: {  // 16
            std::vector<T> X(16);
            // The eight pairs fill c[0..15]. c[0..7] hold pairs 0 to 3, the fractions 1/32, 3/32,
            // 5/32 and 7/32, named c0/r0 to c3/r3 for cosine and sine.
            const T c0 = c[0], r0 = c[1], c1 = c[2], r1 = c[3], c2 = c[4], r2 = c[5], c3 = c[6], r3 = c[7];
            // The sums enter as four rotations P/Q of the mirrored pairs s[i], s[7-i]. The
            // butterflies that follow combine them into the even-indexed outputs X[0] to X[14].
            const T P0 = c0 * s[0] - r0 * s[7], Q0 = -(c0 * s[7] + r0 * s[0]);
            const T P1 = r1 * s[6] - c1 * s[1], Q1 = c1 * s[6] + r1 * s[1];
            const T P2 = c2 * s[2] - r2 * s[5], Q2 = -(c2 * s[5] + r2 * s[2]);
            const T P3 = r3 * s[4] - c3 * s[3], Q3 = c3 * s[4] + r3 * s[3];
            X[14] = (P1 + P2) + (P0 + P3);
            X[0] = -((Q2 - Q1) + (Q0 - Q3));
            const T a = R * ((P0 + P3) - (P1 + P2)), g = R * ((Q0 - Q3) - (Q2 - Q1));
            X[6] = a + g;
            X[8] = a - g;
            const T C = c[14], S = c[15];  // the second pi/8 pair
            const T e = C * (P0 - P3) - S * (P2 - P1), f = -S * (Q3 + Q0) - C * (Q1 + Q2);
            X[10] = e - f;
            X[12] = e + f;
            const T e2 = S * (P0 - P3) + C * (P2 - P1), f2 = -C * (Q3 + Q0) + S * (Q1 + Q2);
            X[2] = e2 - f2;
            X[4] = e2 + f2;
            std::vector<T> p(4), q(4);
            // The differences fold again: p[i] = d[i] + d[7-i] feeds outputs 1, 5, 9 and 13, and
            // q[i] = d[i] - d[7-i] feeds outputs 3, 7, 11 and 15.
            for (std::size_t i = 0; i < 4; ++i) {
                p[i] = d[i] + d[7 - i];
                q[i] = d[i] - d[7 - i];
            }
            // c[10..13] are pairs 5 and 6, the fractions 1/16 and 3/16.
            const T C16 = c[10], S16 = c[11], C316 = c[12], S316 = c[13];
            const T A = C16 * p[0] - S16 * p[3], B = -(C16 * p[3] + S16 * p[0]);
            const T E = S316 * p[2] - C316 * p[1], F = C316 * p[2] + S316 * p[1];
            X[13] = E + A;
            X[1] = F - B;
            const T a2 = R * (A - E), b2 = R * (F + B);
            X[5] = a2 + b2;
            X[9] = a2 - b2;
            const T C8 = c[8], S8 = c[9];  // the first pi/8 pair
            X[3] = S8 * (q[0] + q[3]) + C8 * (q[1] + q[2]);
            X[11] = C8 * (q[0] + q[3]) - S8 * (q[1] + q[2]);
            X[15] = (q[0] - q[3]) + (q[2] - q[1]);
            X[7] = R * ((q[0] - q[3]) - (q[2] - q[1]));
            return X;
        }
    }
}

TYPED_TEST(Dst2KernelTest, PlainFormulasBitForBit) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        SCOPED_TRACE("N = " + std::to_string(n));
        const auto kernel = make<T>(n);
        // The state comes from the same kernel instance, so the formulas use exactly the stored
        // values, including the bumped N = 7 sines.
        const auto state = state_of<T>(kernel, n);
        // Many blocks: a regrouped sum differs from the written one only for some inputs.
        for (unsigned seed = 30; seed < 30 + 64; ++seed) {
            const auto x = random_values<T>(n, seed);
            testing::expect_same_values(transformed(*kernel, x), plain_formulas<T>(x, state));
        }
    }
}

TEST(Dst2KernelState, StateValuesReachTheOutputsUnrounded) {
    // Single-term outputs of an impulse at position 0 are state values themselves.
    std::vector<float> x7(7, 0.0f);
    x7[0] = 1.0f;
    // With only x[0] = 1, output 0 of N = 7 is m + S14 * 1 + S314 * 0 + C7 * 0 with m = 0. That is
    // exactly the stored sine of pair 0, the bumped value pinned above.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(transformed(*make<float>(7), x7)[0]), 0x3E63DC88u);
    std::vector<double> x9(9, 0.0);
    x9[0] = 1.0;
    const auto y9 = transformed(*make<double>(9), x9);
    // For N = 9, output 5 is C6 * (d[3] + (d[0] - d[2])) = C6 * 1, which is the cosine slot of
    // pair 2 at state index 4.
    EXPECT_EQ(y9[5], state_of<double>(make<double>(9), 9)[4]);
}

TEST(Dst2KernelState, EveryRequestBuildsItsOwnKernel) {
    for (std::size_t n : kLengths) {
        const auto first = make<double>(n);
        const auto second = make<double>(n);
        // Two requests for the same length give distinct objects with equal state.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(state_of<double>(first, n), state_of<double>(second, n));
        // Both temporaries live until the end of the full expression, so their addresses are
        // compared while both objects exist.
        EXPECT_NE(make<float>(n).get(), make<float>(n).get());
    }
}

TYPED_TEST(Dst2KernelTest, BlocksInPlaceAndOutOfPlaceAgree) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        // Three blocks in one buffer exercise the batch path. The same seed regenerates the source
        // for the final check.
        const auto source = random_values<T>(3 * n, 11);
        auto in_place = source;
        // Five nines of scratch, for a kernel that needs none, check that extra scratch is
        // accepted and left unwritten. The out-of-place call then passes an empty scratch.
        std::vector<T> scratch(5, T(9));
        ASSERT_TRUE(kernel->execute_with_scratch(in_place, scratch).has_value());
        std::vector<T> out(3 * n, T(-1));
        ASSERT_TRUE(kernel->execute_out_of_place_with_scratch(source, out, {}).has_value());
        EXPECT_EQ(in_place, out);
        EXPECT_EQ(scratch, std::vector<T>(5, T(9)));
        // Each block must equal the kernel run on that block alone, so nothing carries over
        // between blocks.
        for (std::size_t b = 0; b < 3; ++b) {
            std::vector<T> one(source.begin() + b * n, source.begin() + (b + 1) * n);
            EXPECT_EQ(transformed(*kernel, one), std::vector<T>(out.begin() + b * n, out.begin() + (b + 1) * n));
        }
        // The out-of-place call must leave its source unwritten.
        EXPECT_EQ(source, random_values<T>(3 * n, 11));
    }
}

TYPED_TEST(Dst2KernelTest, LengthChecks) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        std::vector<T> empty;
        // An empty buffer counts as zero blocks and succeeds.
        EXPECT_TRUE(kernel->execute(empty).has_value());
        std::vector<T> odd(n + 1, T(2));
        // N + 1 is not a multiple of N, so the call fails before touching the data, as the next
        // check confirms.
        EXPECT_EQ(kernel->execute(odd).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(odd, std::vector<T>(n + 1, T(2)));
        std::vector<T> source(n, T(1)), destination(2 * n, T(3));
        // Lengths that are both multiples of N but differ report the source size, then the
        // destination size, and the destination stays unwritten.
        EXPECT_EQ(kernel->execute_out_of_place(source, destination).error(),
                  DctError::out_of_place_size_doesnt_match(n, 2 * n));
        EXPECT_EQ(destination, std::vector<T>(2 * n, T(3)));
        std::vector<T> longer(n + 1, T(1));
        // These sizes also differ, but the multiple check on the source runs first and decides the
        // error.
        EXPECT_EQ(kernel->execute_out_of_place(longer, destination).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
    }
}

}  // namespace
}  // namespace velta
