// The composite DCT-II and DST-II executors over test-only direct-sum inner
// executors, against the long double reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "identity.hpp"
#include "trigonometry.hpp"
#include "twiddle.hpp"
#include "composite_checks.hpp"
#include "kernel_checks.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type2/coprime.hpp"
#include "type2/dst_radix3.hpp"
#include "type2/mixed_radix11.hpp"
#include "type2/mixed_radix13.hpp"
#include "type2/mixed_radix2.hpp"
#include "type2/mixed_radix3q.hpp"
#include "type2/mixed_radix5.hpp"
#include "type2/mixed_radix6.hpp"
#include "type2/mixed_radix7.hpp"
#include "type2/mixed_radix9.hpp"
#include "type2/split_radix.hpp"

namespace velta {
namespace {

using testing::Composite;
using testing::direct_dct2;
using testing::direct_dst2;
using testing::sample_input;
using testing::tolerance;

// Builds the shared case list. Each entry holds a name, the transform kind, the total length and a
// builder; the builder takes a scratch need and hands it, or a value offset from it, to the
// direct-sum inner executors. The same list can therefore be built with zero needs or with nonzero
// ones.
template <class T>
std::vector<Composite<T>> composites() {
    std::vector<Composite<T>> cases;
    // Lengths are multiples of 4 so that both the half (n / 2) and the quarter (n / 4) exist; n =
    // 4 gives a one-point quarter. The quarter asks one element more scratch than the half, so
    // each inner must be lent its own need.
    for (std::size_t n : {4, 8, 12, 16, 20, 28, 64}) {
        cases.push_back({"Dct2SplitRadix", TransformType::Dct2, n, [n](std::size_t s) {
                             return Dct2SplitRadix<T>::create(n, direct_dct2<T>(n / 2, s), direct_dct2<T>(n / 4, s + 1));
                         }});
    }
    for (std::size_t n : {4, 8, 16, 32}) {
        cases.push_back({"Dst2SplitRadix", TransformType::Dst2, n, [n](std::size_t s) {
                             // The DST-II split radix also runs DCT-II inner executors. Here the
                             // half asks s + 1 and the quarter s, the reverse of the DCT-II cases,
                             // so the larger need sits on each side once.
                             return Dst2SplitRadix<T>::create(n, direct_dct2<T>(n / 2, s + 1), direct_dct2<T>(n / 4, s));
                         }});
    }
    // Halves of 1, 2, 3, 5, 7 and 17 put one-point, odd and prime inner lengths under the radix-2
    // step.
    for (std::size_t n : {2, 4, 6, 10, 14, 34}) {
        cases.push_back({"Dct2MixedRadix2", TransformType::Dct2, n,
                         [n](std::size_t s) { return Dct2MixedRadix2<T>::create(n, direct_dct2<T>(n / 2, s)); }});
    }
    for (std::size_t n : {6, 12, 18, 36, 54, 60}) {
        cases.push_back({"Dct2MixedRadix6", TransformType::Dct2, n,
                         [n](std::size_t s) { return Dct2MixedRadix6<T>::create(n, direct_dct2<T>(n / 6, s)); }});
    }
    // Adds one case per inner length for an odd radix p, with n = p * inner; p = 5 gives 5, 10,
    // 15, 20, 25 and 40. The factory is captured by value because each builder is called after
    // this lambda returns.
    auto odd = [&cases](const char* name, std::size_t p, auto create) {
        for (std::size_t inner : {1, 2, 3, 4, 5, 8}) {
            const std::size_t n = p * inner;
            cases.push_back({name, TransformType::Dct2, n,
                             [n, inner, create](std::size_t s) { return create(n, direct_dct2<T>(inner, s)); }});
        }
    };
    odd("Dct2MixedRadix3q", 3, Dct2MixedRadix3q<T>::create);
    odd("Dct2MixedRadix5", 5, Dct2MixedRadix5<T>::create);
    odd("Dct2MixedRadix7", 7, Dct2MixedRadix7<T>::create);
    odd("Dct2MixedRadix9", 9, Dct2MixedRadix9<T>::create);
    odd("Dct2MixedRadix11", 11, Dct2MixedRadix11<T>::create);
    odd("Dct2MixedRadix13", 13, Dct2MixedRadix13<T>::create);
    // Dst2Radix3::create takes only the inner executor, so the total follows from it: n / 3 runs
    // over 1, 3, 4, 5, 6, 7, 8 and 10.
    for (std::size_t n : {3, 9, 12, 15, 18, 21, 24, 30}) {
        cases.push_back({"Dst2Radix3", TransformType::Dst2, n,
                         [n](std::size_t s) { return Dst2Radix3<T>::create(direct_dst2<T>(n / 3, s)); }});
    }
    // Coprime pairs in both orders, including even factors (4 by 3, 3 by 2, 8 by 3). The factory
    // receives no total, so l * s is stated for the case, and the second inner asks three elements
    // more scratch than the first.
    for (auto [l, s] : std::vector<std::pair<std::size_t, std::size_t>>{{5, 3}, {3, 5}, {29, 11}, {4, 3}, {3, 2}, {8, 3}}) {
        cases.push_back({"Dct2Coprime", TransformType::Dct2, l * s, [l, s](std::size_t scratch) {
                             return Dct2Coprime<T>::create(direct_dct2<T>(l, scratch), direct_dct2<T>(s, scratch + 3));
                         }});
    }
    return cases;
}

template <class T>
class Type2Composite : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
// Every typed test below runs once in float and once in double.
TYPED_TEST_SUITE(Type2Composite, Precisions);

// Both inner scratch needs (0 and 5) are lent exactly; in place, out of place
// and batches of three blocks agree; the source is never written.
TYPED_TEST(Type2Composite, MatchReferenceInPlaceOutOfPlaceAndInBatches) {
    using T = TypeParam;
    testing::check_composites_every_way(composites<T>());
}

TYPED_TEST(Type2Composite, LendInnerExecutorsExactlyTheirScratch) {
    using T = TypeParam;
    // The half asks 3 scratch elements and the quarter 9, so the composite reports its length plus
    // the larger need: 64 + 9 = 73.
    auto half = direct_dct2<T>(32, 3);
    auto quarter = direct_dct2<T>(16, 9);
    auto split = Dct2SplitRadix<T>::create(64, half, quarter);
    ASSERT_TRUE(split);
    EXPECT_EQ((*split)->scratch_length(), 64u + 9u);
    std::vector<T> data(64, T(1));
    // 200 elements is more than required; the checks below show each inner executor is lent
    // exactly its declared need, not the remainder.
    std::vector<T> scratch(200);
    ASSERT_TRUE((*split)->execute_with_scratch(data, scratch));
    EXPECT_EQ(half->lent_scratch(), 3u);
    EXPECT_EQ(quarter->lent_scratch(), 9u);

    auto first = direct_dct2<T>(5, 2);
    auto second = direct_dct2<T>(3, 5);
    auto coprime = Dct2Coprime<T>::create(first, second);
    ASSERT_TRUE(coprime);
    // The co-prime executor needs twice its length plus the larger inner need: 2 * 15 + max(2, 5)
    // = 35.
    EXPECT_EQ((*coprime)->scratch_length(), 2u * 15u + 5u);
    std::vector<T> block(15, T(1));
    // A buffer of exactly the declared length must suffice for both the in-place and the
    // out-of-place call.
    std::vector<T> exact((*coprime)->scratch_length());
    ASSERT_TRUE((*coprime)->execute_with_scratch(block, exact));
    std::vector<T> output(15);
    ASSERT_TRUE((*coprime)->execute_out_of_place_with_scratch(block, output, exact));
    EXPECT_EQ(first->lent_scratch(), 2u);
    EXPECT_EQ(second->lent_scratch(), 5u);
}

TYPED_TEST(Type2Composite, ScratchLengthsFollowTheirInnerExecutors) {
    using T = TypeParam;
    struct Expectation {
        Result<ExecutorHandle<T>> executor;
        std::size_t scratch;
    };
    std::vector<Expectation> table;
    // Split radix and radix 2, 6, 9 and 13 expect their length plus the larger inner need, as 16 +
    // max(4, 6). DST-II radix 3 and the co-prime executor expect twice their length plus that
    // need: 2 * 15 + 0 = 30 over a 5-point inner with no need, and 2 * 12 + 5 for 3 by 4.
    table.push_back({Dct2SplitRadix<T>::create(16, direct_dct2<T>(8, 4), direct_dct2<T>(4, 6)), 16 + 6});
    table.push_back({Dst2SplitRadix<T>::create(16, direct_dct2<T>(8, 4), direct_dct2<T>(4, 2)), 16 + 4});
    table.push_back({Dct2MixedRadix2<T>::create(10, direct_dct2<T>(5, 3)), 10 + 3});
    table.push_back({Dct2MixedRadix6<T>::create(18, direct_dct2<T>(3, 2)), 18 + 2});
    table.push_back({Dct2MixedRadix9<T>::create(45, direct_dct2<T>(5, 0)), 45});
    table.push_back({Dct2MixedRadix13<T>::create(52, direct_dct2<T>(4, 1)), 52 + 1});
    table.push_back({Dst2Radix3<T>::create(direct_dst2<T>(5, 0)), 30});
    table.push_back({Dst2Radix3<T>::create(direct_dst2<T>(4, 7)), 24 + 7});
    table.push_back({Dct2Coprime<T>::create(direct_dct2<T>(3, 2), direct_dct2<T>(4, 5)), 24 + 5});
    for (auto& [executor, scratch] : table) {
        ASSERT_TRUE(executor);
        // The trace names the failing row by its total length.
        SCOPED_TRACE((*executor)->length());
        testing::check_scratch_rules<T>(**executor, scratch);
    }
}

// An inner failure is returned unchanged; earlier blocks hold their results,
// the failing block and the later ones keep their inputs.
TYPED_TEST(Type2Composite, InnerFailureLeavesTheFailingBlockUnwritten) {
    using T = TypeParam;
    // One injection case. The direct-sum inner is kept next to the composite built over it, so
    // that its failure can be armed after construction.
    struct Case {
        std::string name;
        std::shared_ptr<testing::DirectSum<T>> inner;
        Result<ExecutorHandle<T>> executor;
        int failing_call;  // the first inner call of the second block
    };
    std::vector<Case> cases;
    // Only the inner passed in here is armed; any other inner is built inside the factory and
    // never fails.
    auto add = [&cases](std::string name, std::shared_ptr<testing::DirectSum<T>> inner, auto create, int call) {
        auto executor = create(inner);
        cases.push_back({std::move(name), std::move(inner), std::move(executor), call});
    };
    // Calls are counted as zero-based indices from calls() at arming. With one run of the armed
    // inner per block, offset 0 is the first block's run and 1 is the second block's run. The
    // DST-II case below confirms this numbering: three runs per block put the second block's last
    // run at 5.
    add("split radix half", direct_dct2<T>(8), [](auto inner) {
        return Dct2SplitRadix<T>::create(16, inner, direct_dct2<T>(4));
    }, 1);
    add("split radix quarter", direct_dct2<T>(4), [](auto inner) {
        return Dct2SplitRadix<T>::create(16, direct_dct2<T>(8), inner);
    }, 1);
    add("mixed radix 2", direct_dct2<T>(5), [](auto inner) { return Dct2MixedRadix2<T>::create(10, inner); }, 1);
    add("mixed radix 6", direct_dct2<T>(3), [](auto inner) { return Dct2MixedRadix6<T>::create(18, inner); }, 1);
    add("mixed radix 5", direct_dct2<T>(3), [](auto inner) { return Dct2MixedRadix5<T>::create(15, inner); }, 1);
    add("mixed radix 11", direct_dct2<T>(2), [](auto inner) { return Dct2MixedRadix11<T>::create(22, inner); }, 1);
    // Three inner runs per block; the second block's last one fails.
    add("DST-II radix 3", direct_dst2<T>(4), [](auto inner) { return Dst2Radix3<T>::create(inner); }, 5);
    add("co-prime", direct_dct2<T>(5), [](auto inner) { return Dct2Coprime<T>::create(inner, direct_dct2<T>(3)); }, 1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.executor);
        // The arming lambda reads calls() when the helper invokes it, so the offset counts from
        // that moment; the helper expects exactly this error back.
        testing::check_failure_on_second_block<T>(
            **c.executor, [&c] { c.inner->fail_from_call(c.inner->calls() + c.failing_call); },
            DctError::fft_error("injected inner failure"));
    }
}

TYPED_TEST(Type2Composite, SpecialInputs) {
    using T = TypeParam;
    // The slack is absolute per precision; the all-ones check scales it by n because X_0 sums n
    // terms.
    const double slack = std::is_same_v<T, float> ? 1e-5 : 1e-12;
    for (const auto& c : composites<T>()) {
        // Only DCT-II cases are checked, since the forms below are those of the unnormalized
        // DCT-II, X_k = sum x_i cos(pi k (2i + 1) / 2N).
        if (c.kind != TransformType::Dct2) continue;
        SCOPED_TRACE(c.name + " N=" + std::to_string(c.n));
        // The builder gets zero inner scratch needs, and its result is dereferenced directly.
        auto executor = *c.build(0);
        const std::size_t n = c.n;
        std::vector<T> ones(n, T(1));
        ASSERT_TRUE(executor->execute(ones));
        // With all ones, X_0 = N and every other output cancels; N = 4 gives (4, 0, 0, 0).
        EXPECT_NEAR(ones[0], static_cast<double>(n), slack * n);
        for (std::size_t k = 1; k < n; ++k) EXPECT_NEAR(ones[k], 0.0, slack * n);
        std::vector<T> impulse(n);
        impulse[0] = 1;
        ASSERT_TRUE(executor->execute(impulse));
        // An impulse at index 0 keeps only the i = 0 term, so X_k = cos(pi k / 2N); N = 2 gives
        // (1, cos(pi / 4)).
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_NEAR(impulse[k], static_cast<double>(reference::cos_pi_ratio(k, 2 * n)), slack);
    }
}

TYPED_TEST(Type2Composite, OddRadixOverIdentityIsThePPointTransform) {
    using T = TypeParam;
    // Over an identity inner, a composite of length p is only its fold and recombination, and
    // these alone must give the p-point DCT-II within the precision's tolerance.
    auto check = [](auto create, std::size_t p) {
        auto executor = create(p, std::make_shared<const Identity<T>>());
        ASSERT_TRUE(executor);
        const auto x = sample_input<T>(p, 7);
        std::vector<T> y = x;
        ASSERT_TRUE((*executor)->execute(y));
        EXPECT_LT(reference::relative_rms_error<T>(y, reference::dct2<T>(x)), tolerance<T>()) << p;
    };
    check(Dct2MixedRadix3q<T>::create, 3);
    check(Dct2MixedRadix5<T>::create, 5);
    check(Dct2MixedRadix7<T>::create, 7);
    check(Dct2MixedRadix9<T>::create, 9);
    check(Dct2MixedRadix11<T>::create, 11);
    check(Dct2MixedRadix13<T>::create, 13);
}

TYPED_TEST(Type2Composite, ClosedFormsOfTheSmallestLengths) {
    using T = TypeParam;
    // N = 2 over a one-point inner executor, which is not run.
    auto two = *Dct2MixedRadix2<T>::create(2, direct_dct2<T>(1));
    // X_0 of (3, -1.5) is 3 + (-1.5) = 1.5, which is exact in both precisions.
    std::vector<T> x{T(3), T(-1.5)};
    ASSERT_TRUE(two->execute(x));
    EXPECT_EQ(x[0], T(1.5));
    // X_1 is the weight 2 cos(pi / 4) times the difference 4.5, then halved. The expectation
    // rounds in that same order, which makes an exact comparison possible; plain_radix2 below
    // follows the same order.
    EXPECT_EQ(x[1], (T(2) * cospi(T(0.25))) * T(4.5) * T(0.5));
    // N = 4 split radix: X = (H0, Q1_0, H1, -Q2_0).
    auto four = *Dct2SplitRadix<T>::create(4, direct_dct2<T>(2), direct_dct2<T>(1));
    std::vector<T> impulse{1, 0, 0, 0};
    ASSERT_TRUE(four->execute(impulse));
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(impulse[k], static_cast<double>(reference::cos_pi_ratio(k, 8)), 1e-6);
    // DST-II split radix: (-1)^n gives N at the last output.
    auto dst = *Dst2SplitRadix<T>::create(16, direct_dct2<T>(8), direct_dct2<T>(4));
    std::vector<T> alternating(16);
    for (std::size_t i = 0; i < 16; ++i) alternating[i] = (i % 2) ? T(-1) : T(1);
    ASSERT_TRUE(dst->execute(alternating));
    // The DST-II is X_k = sum x_i sin(pi (k + 1)(2i + 1) / 2N). At k = N - 1 the sine is sin(pi
    // (2i + 1) / 2) = (-1)^i, and times the (-1)^i input each term is 1, giving 16.
    EXPECT_NEAR(alternating[15], 16.0, 1e-5);
    for (std::size_t k = 0; k < 15; ++k) EXPECT_NEAR(alternating[k], 0.0, 1e-5);
}

// The split-radix steps written plainly, one index at a time, over the same
// inner executors: the executors (which run several lanes at once) must give
// these results bit for bit.
template <class T>
std::vector<T> plain_split_radix(std::span<const T> x, const DctExecutor<T>& half, const DctExecutor<T>& quarter) {
    // Fold: for each i below n / 4 it takes four inputs: i, its mirror n - 1 - i, and the two
    // around the middle. These give two sums for the half transform and two rotated differences
    // for the quarter transforms.
    const std::size_t n = x.size();
    std::vector<T> w(n);
    for (std::size_t i = 0; i < n / 4; ++i) {
        // The fraction -(2i + 1) / 2n is formed in double and used as a multiple of pi; for n = 8,
        // i = 0 it is -1/16. Negating the sine gives s = sin(pi (2i + 1) / 2n), because sine is
        // odd.
        const double fraction = (static_cast<double>(2 * i + 1) * -2.0) / (4.0 * static_cast<double>(n));
        const SinCos<T> sc = sincospi_of<T>(fraction);
        const T c = sc.cos;
        const T s = -sc.sin;
        const T a = x[i], b = x[n - 1 - i], p = x[n / 2 - 1 - i], q = x[n / 2 + i];
        w[i] = a + b;
        w[n / 2 - 1 - i] = p + q;
        // The rotations fill the first quarter forward and the last quarter backward from n - 1,
        // and the last one is negated on odd i.
        w[n / 2 + i] = (p - q) * s + (a - b) * c;
        const T r = (p - q) * c - (a - b) * s;
        w[n - 1 - i] = i % 2 ? -r : r;
    }
    EXPECT_TRUE(half.execute(std::span<T>(w).first(n / 2)));
    // The quarter executor has length n / 4 but receives n / 2 elements, so one call transforms
    // two consecutive blocks, q1 and q2.
    EXPECT_TRUE(quarter.execute(std::span<T>(w).subspan(n / 2)));
    const T* h = w.data();
    const T* q1 = h + n / 2;
    const T* q2 = q1 + n / 4;
    std::vector<T> y(n);
    // Even outputs come from the half transform. Odd ones come from q1 plus or minus a reversed,
    // sign-alternated element of q2. For n = 4 the loop below is empty.
    y[0] = h[0];
    y[1] = q1[0];
    y[2] = h[1];
    // k runs up to n / 4 - 2. For n = 8, one pass writes y[3..6] with c = q2[1], unnegated because
    // n / 4 + k = 2 is even.
    for (std::size_t k = 0; k + 2 <= n / 4; ++k) {
        const T c = (n / 4 + k) % 2 ? -q2[n / 4 - 1 - k] : q2[n / 4 - 1 - k];
        y[4 * k + 3] = q1[k + 1] + c;
        y[4 * k + 4] = h[2 * k + 2];
        y[4 * k + 5] = q1[k + 1] - c;
        y[4 * k + 6] = h[2 * k + 3];
    }
    y[n - 1] = -q2[0];
    return y;
}

// The DST-II radix-3 step written plainly over its inner executor, with the
// twiddles (cos, -sin) of sincospi at the double quotient -6(2k+1) / (36M),
// in single precision rounded to single first, each correctly rounded.
template <class T>
std::vector<T> plain_dst2_radix3(std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t m = x.size() / 3;
    // For m = 1, k = 0 the quotient is -6 / 36 = -1/6. The first element of the pair is the
    // cosine.
    auto w = [m](std::size_t k) {
        const T fraction = static_cast<T>((-6.0 * static_cast<double>(2 * k + 1)) / (36.0 * static_cast<double>(m)));
        return Complex<T>{testing::mpfr_trig_pi<T>(true, fraction), -testing::mpfr_trig_pi<T>(false, fraction)};
    };
    std::vector<T> u0(m), u1(m), u2(m), r0(m), r1(m), r2(m);
    for (std::size_t i = 0; i < m; ++i) {
        // a walks the first third forward, b the second third backward and c the third forward,
        // each with the twiddle of its own index.
        const T a = x[i], b = x[2 * m - 1 - i], c = x[2 * m + i];
        const Complex<T> w1 = w(i), w2 = w(2 * m - 1 - i), w3 = w(2 * m + i);
        // u0 gets the plain combination, u1 the cosine-weighted one, and u2 the sine-weighted one
        // negated at odd i.
        u0[i] = (a - b) + c;
        u1[i] = (c * w3.re - b * w2.re) + a * w1.re;
        const T t = (c * w3.im + b * w2.im) + a * w1.im;
        u2[i] = i % 2 == 0 ? t : -t;
    }
    // The inner DST-II runs three separate times out of place, once per buffer.
    EXPECT_TRUE(inner.execute_out_of_place(u0, r0));
    EXPECT_TRUE(inner.execute_out_of_place(u1, r1));
    EXPECT_TRUE(inner.execute_out_of_place(u2, r2));
    std::vector<T> y(3 * m);
    // The first output is the last element of r2, the final two are the last elements of r1 and
    // r0, and the middle comes in threes with r2 read backwards. For m = 1 the loop is empty and y
    // = (r2[0], r1[0], r0[0]).
    y[0] = r2[m - 1];
    for (std::size_t k = 0; k + 1 < m; ++k) {
        y[3 * k + 1] = r1[k] - r2[m - 2 - k];
        y[3 * k + 2] = r0[k];
        y[3 * k + 3] = r1[k] + r2[m - 2 - k];
    }
    y[3 * m - 2] = r1[m - 1];
    y[3 * m - 1] = r0[m - 1];
    return y;
}

TYPED_TEST(Type2Composite, DstRadix3GivesThePlainStepBitForBit) {
    using T = TypeParam;
    // m = 1 gives a three-point transform over a one-point inner. The input is seeded by m so each
    // length gets its own data.
    for (std::size_t m : {1, 4, 5, 7, 8, 10}) {
        SCOPED_TRACE(3 * m);
        auto inner = direct_dst2<T>(m);
        const auto x = sample_input<T>(3 * m, static_cast<std::uint32_t>(m));
        std::vector<T> y(3 * m);
        ASSERT_TRUE((*Dst2Radix3<T>::create(inner))->execute_out_of_place(x, y));
        testing::expect_same_bits(y, plain_dst2_radix3<T>(x, *inner));
    }
}

TYPED_TEST(Type2Composite, SplitRadixGivesThePlainStepsBitForBit) {
    using T = TypeParam;
    // Covers every multiple of 4 up to 160, forty lengths, so both parities of n / 4 and many odd
    // quarters occur.
    for (std::size_t n = 4; n <= 160; n += 4) {
        SCOPED_TRACE(n);
        auto half = direct_dct2<T>(n / 2);
        auto quarter = direct_dct2<T>(n / 4);
        const auto x = sample_input<T>(n, static_cast<std::uint32_t>(n));
        std::vector<T> cosine(n);
        ASSERT_TRUE((*Dct2SplitRadix<T>::create(n, half, quarter))->execute_out_of_place(x, cosine));
        // EXPECT_EQ on the vectors demands every element to be exactly equal.
        EXPECT_EQ(cosine, plain_split_radix<T>(x, *half, *quarter));
        // The DST-II: the same steps on the sign-alternated input, read backwards.
        std::vector<T> alternated = x;
        for (std::size_t i = 1; i < n; i += 2) alternated[i] = -alternated[i];
        auto reversed = plain_split_radix<T>(alternated, *half, *quarter);
        std::reverse(reversed.begin(), reversed.end());
        std::vector<T> sine = x;
        // Runs in place over a copy of x. The same half and quarter serve both composites and both
        // plain runs.
        ASSERT_TRUE((*Dst2SplitRadix<T>::create(n, half, quarter))->execute(sine));
        EXPECT_EQ(sine, reversed);
    }
}

// The composite of length radix * m made by `create` over a direct inner DCT-II
// of length m gives the steps `plain` writes out, bit for bit, for each listed m.
template <class T, class Create, class Plain>
void expect_written_out_steps(std::size_t radix, std::initializer_list<std::size_t> inner_lengths, Create create,
                              Plain plain) {
    for (std::size_t m : inner_lengths) {
        SCOPED_TRACE(m);
        auto inner = direct_dct2<T>(m);
        // The input is seeded by the inner length, and the composite of length radix * m runs out
        // of place into y.
        const auto x = sample_input<T>(radix * m, static_cast<std::uint32_t>(m));
        std::vector<T> y(radix * m);
        ASSERT_TRUE((*create(radix * m, inner))->execute_out_of_place(x, y));
        EXPECT_EQ(y, plain(x, *inner));
    }
}

// The radix-5 scheme exactly as written out for p = 5, one row at a time.
template <class T>
std::vector<T> plain_radix5(std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t big_n = x.size();
    const std::size_t n = big_n / 5;
    // The constants are rounded from double literals to T once, and exact agreement requires the
    // executor to use the same rounded values.
    const T a1 = static_cast<T>(0.30901699437494745), a2 = static_cast<T>(0.8090169943749475);
    const T b1 = static_cast<T>(0.9510565162951535), b2 = static_cast<T>(0.5877852522924731);
    std::vector<T> w(big_n);
    for (std::size_t j = 0; j < n; ++j) {
        const T* r = x.data() + 5 * j;
        // Row j is x[5j .. 5j + 4]. Its middle residue goes to block u, the sums of residues (0,
        // 4) and (1, 3) go to s1 and s2, and their differences, negated on odd rows, go to d1 and
        // d2.
        w[j] = r[2];
        w[n + j] = r[0] + r[4];
        w[2 * n + j] = r[1] + r[3];
        w[3 * n + j] = j % 2 ? -(r[0] - r[4]) : r[0] - r[4];
        w[4 * n + j] = j % 2 ? -(r[1] - r[3]) : r[1] - r[3];
    }
    // One inner run over the buffer transforms the five blocks of length n as a batch.
    EXPECT_TRUE(inner.execute(w));
    const T *u = w.data(), *s1 = u + n, *s2 = u + 2 * n, *d1 = u + 3 * n, *d2 = u + 4 * n;
    std::vector<T> y(big_n);
    // Row 0 is in closed form: the outputs at 0, n, 2n, 3n and 4n come from the first element of
    // each block alone.
    y[0] = (s1[0] + s2[0]) + u[0];
    y[n] = b2 * d2[0] + b1 * d1[0];
    y[2 * n] = -((a1 * s2[0] - a2 * s1[0]) + u[0]);
    y[3 * n] = -(b1 * d2[0] - b2 * d1[0]);
    y[4 * n] = (a1 * s1[0] - a2 * s2[0]) + u[0];
    const T denominator = static_cast<T>(2.0 * static_cast<double>(big_n));
    // argument(k) is k / 2N computed in T and used as a multiple of pi.
    auto argument = [denominator](std::size_t numerator) { return static_cast<T>(numerator) / denominator; };
    for (std::size_t t = 1; t < n; ++t) {
        // Pair 1 at distance 2, pair 2 at distance 1.
        auto rotate = [&](const T* s, const T* d, std::size_t distance, T& a, T& b) {
            const T first = argument(2 * distance * t);
            const T second = argument(2 * distance * (n - t));
            a = cospi(first) * (s[t] + tanpi(first) * d[n - t]);
            b = cospi(second) * (d[n - t] + tanpi(second) * s[t]);
        };
        T pair1_a, pair1_b, pair2_a, pair2_b;
        rotate(s1, d1, 2, pair1_a, pair1_b);
        rotate(s2, d2, 1, pair2_a, pair2_b);
        // The five outputs of row t form a chain: each one after the first is twice a combination
        // minus the output written just before it, so the order of these lines matters. For n = 1
        // the loop is empty.
        y[t] = (pair1_a + pair2_a) + u[t];
        y[2 * n - t] = T(2) * (b2 * pair2_b + b1 * pair1_b) - y[t];
        y[2 * n + t] = T(-2) * (u[t] + (a1 * pair2_a - a2 * pair1_a)) - y[2 * n - t];
        y[4 * n - t] = T(-2) * (b1 * pair2_b - b2 * pair1_b) - y[2 * n + t];
        y[4 * n + t] = T(2) * (u[t] + (a1 * pair1_a - a2 * pair2_a)) - y[4 * n - t];
    }
    return y;
}

TYPED_TEST(Type2Composite, Radix5GivesTheWrittenOutSchemeBitForBit) {
    using T = TypeParam;
    expect_written_out_steps<T>(5, {1, 2, 3, 4, 5, 7, 8, 9, 13, 16, 40}, Dct2MixedRadix5<T>::create,
                                plain_radix5<T>);
}

// The members of the odd-radix family by their listed literals and
// combination factors, independent of the executors' own tables: a factor +k /
// -k stands for +a_k / -a_k (+b_k / -b_k in a sine combination), `unit` for
// the term itself and 0 for no term.
constexpr int unit = 100;

// For p = 3, c = 1: one literal each and the grids {{-1}} and {{+1}}, so the single cosine
// combination is -a_1 times the pair's term.
struct OddRadixScheme {
    std::size_t p;
    std::vector<double> a;                // |cos(2 pi k / p)|, k = 1..c, as the double literals stand
    std::vector<double> b;                // sin(2 pi k / p)
    std::vector<std::vector<int>> cosine;  // [m-1][q-1]
    std::vector<std::vector<int>> sine;
};

// The table is built once as a function-local static and returned by reference. It has no p = 5
// entry; plain_radix5 writes that member out separately.
const std::vector<OddRadixScheme>& odd_radix_schemes() {
    static const std::vector<OddRadixScheme> schemes = {
        {3, {0.5}, {0.8660254037844386}, {{-1}}, {{+1}}},
        {7,
         {0.6234898018587335, 0.2225209339563144, 0.9009688679024191},
         {0.7818314824680298, 0.9749279121818236, 0.4338837391175581},
         {{-3, -2, +1}, {+1, -3, -2}, {-2, +1, -3}},
         {{+2, +1, +3}, {-1, +3, +2}, {+3, -2, +1}}},
        {9,
         {0.766044443118978, 0.17364817766693041, 0.5, 0.9396926207859083},
         {0.6427876096865393, 0.984807753012208, 0.8660254037844386, 0.3420201433256687},
         {{-4, -3, +2, +1}, {+1, -3, -4, +2}, {-3, unit, -3, -3}, {+2, -3, +1, -4}},
         {{+2, +3, +1, +4}, {-3, 0, +3, +3}, {+1, -3, -4, +2}, {-4, +3, -2, +1}}},
        {11,
         {0.8412535328311812, 0.4154150130018864, 0.142314838273285, 0.6548607339452851, 0.9594929736144974},
         {0.5406408174555976, 0.9096319953545183, 0.9898214418809327, 0.7557495743542583, 0.2817325568414297},
         {{-5, -4, -3, +2, +1}, {+1, -3, -5, -4, +2}, {-4, +1, +2, -5, -3}, {+2, -5, +1, -3, -4}, {-3, +2, -4, +1, -5}},
         {{+3, +2, +4, +1, +5}, {-2, -5, +1, +3, +4}, {+4, -1, -2, +5, +3}, {-1, +3, -5, -4, +2}, {+5, -4, +3, -2, +1}}},
        {13,
         {0.8854560256532099, 0.5680647467311558, 0.12053668025532298, 0.35460488704253573, 0.7485107481711012,
          0.970941817426052},
         {0.46472317204376856, 0.8229838658936565, 0.992708874098054, 0.9350162426854148, 0.6631226582407952,
          0.23931566428755777},
         {{-6, -5, -4, +3, +2, +1},
          {+1, +3, -5, -6, -4, +2},
          {-5, +2, +1, -4, -6, +3},
          {+2, -6, +3, +1, -5, -4},
          {-4, +1, -6, +2, +3, -5},
          {+3, -4, +2, -5, +1, -6}},
         {{+3, +4, +2, +5, +1, +6},
          {-4, -1, +6, +2, +3, +5},
          {+2, -6, -3, -1, +5, +4},
          {-5, +2, +1, -4, -6, +3},
          {+1, -3, +5, +6, -4, +2},
          {-6, +5, -4, +3, -2, +1}}},
    };
    return schemes;
}

// The odd-radix scheme written out for any member, one row at a time: the
// fold, one inner run, row 0 in closed form, then the rotations and the chain
// of each row. The terms of a combination are added in pair order.
template <class T>
std::vector<T> plain_odd_radix(const OddRadixScheme& r, std::span<const T> x, const DctExecutor<T>& inner) {
    // Each row has c pairs; for p = 7 the pairs are residues (0, 6), (1, 5) and (2, 4), and 3 is
    // the middle residue.
    const std::size_t p = r.p, c = (p - 1) / 2, big_n = x.size(), n = big_n / p;
    std::vector<T> w(big_n);
    for (std::size_t j = 0; j < n; ++j) {
        const T* residues = x.data() + p * j;
        // Block layout: u at 0, the sum of pair q at q * n, and its sign-alternated difference at
        // (c + q) * n, so the p blocks fill the buffer.
        w[j] = residues[c];
        for (std::size_t q = 1; q <= c; ++q) {
            w[q * n + j] = residues[q - 1] + residues[p - q];
            const T difference = residues[q - 1] - residues[p - q];
            w[(c + q) * n + j] = j % 2 ? -difference : difference;
        }
    }
    // One inner run transforms all p blocks as a batch.
    EXPECT_TRUE(inner.execute(w));
    const T* u = w.data();
    auto sum = [&](std::size_t q) { return w.data() + q * n; };
    auto difference = [&](std::size_t q) { return w.data() + (c + q) * n; };
    // Combination m of the terms of the pairs (index q - 1).
    auto combination = [&](bool sine, std::size_t m, const std::vector<T>& terms) {
        // Starts from zero and adds over q = 1..c in order. Factor 0 skips the pair and unit adds
        // the term unscaled. Any other factor k selects literal |k| - 1, converted to T and
        // negated when k is negative; for p = 9, cosine row 3 adds pair 2's term itself.
        T total = 0;
        for (std::size_t q = 1; q <= c; ++q) {
            const int factor = (sine ? r.sine : r.cosine)[m - 1][q - 1];
            if (factor == 0) continue;
            if (factor == unit) {
                total = total + terms[q - 1];
                continue;
            }
            const double literal = (sine ? r.b : r.a)[std::abs(factor) - 1];
            const T constant = factor < 0 ? -static_cast<T>(literal) : static_cast<T>(literal);
            total = total + constant * terms[q - 1];
        }
        return total;
    };
    std::vector<T> y(big_n);
    std::vector<T> s0(c), d0(c);
    // Row 0 uses only the first element of each sum and difference block.
    for (std::size_t q = 1; q <= c; ++q) {
        s0[q - 1] = sum(q)[0];
        d0[q - 1] = difference(q)[0];
    }
    T first_row_sum = 0;
    for (T value : s0) first_row_sum = first_row_sum + value;
    y[0] = first_row_sum + u[0];
    // Odd outputs (2m - 1) n take the sine combination of the differences. Even outputs 2mn take
    // u[0] plus the cosine combination of the sums. Signs alternate with m, so for p = 3, y[n] =
    // b_1 d and y[2n] = -(u[0] - a_1 s).
    for (std::size_t m = 1; m <= c; ++m) {
        const T sine = combination(true, m, d0);
        y[(2 * m - 1) * n] = m % 2 ? sine : -sine;
        const T cosine = u[0] + combination(false, m, s0);
        y[2 * m * n] = m % 2 ? -cosine : cosine;
    }
    const T denominator = static_cast<T>(2.0 * static_cast<double>(big_n));
    auto argument = [denominator](std::size_t numerator) { return static_cast<T>(numerator) / denominator; };
    for (std::size_t t = 1; t < n; ++t) {
        std::vector<T> a(c), b(c);
        T total = 0;
        for (std::size_t q = 1; q <= c; ++q) {
            // Pair q rotates at distance c + 1 - q, so pair 1 has the largest distance c, matching
            // plain_radix5, where pair 1 sits at distance 2.
            const std::size_t distance = c + 1 - q;
            const T first = argument(2 * distance * t);
            const T second = argument(2 * distance * (n - t));
            a[q - 1] = cospi(first) * (sum(q)[t] + tanpi(first) * difference(q)[n - t]);
            b[q - 1] = cospi(second) * (difference(q)[n - t] + tanpi(second) * sum(q)[t]);
            total = total + a[q - 1];
        }
        y[t] = total + u[t];
        // For m = 1..c two outputs follow, at 2mn - t and 2mn + t, each twice a combination minus
        // the output before it. The chain ends at (p - 1) n + t, inside the buffer.
        for (std::size_t m = 1; m <= c; ++m) {
            y[2 * m * n - t] = T(m % 2 ? 2 : -2) * combination(true, m, b) - y[2 * (m - 1) * n + t];
            y[2 * m * n + t] = T(m % 2 ? -2 : 2) * (u[t] + combination(false, m, a)) - y[2 * m * n - t];
        }
    }
    return y;
}

TYPED_TEST(Type2Composite, OddRadixMembersGiveTheWrittenOutSchemeBitForBit) {
    using T = TypeParam;
    using Create = std::function<Result<ExecutorHandle<T>>(std::size_t, ExecutorHandle<T>)>;
    // Maps each scheme's radix to its factory; at() throws for a radix missing here.
    const std::map<std::size_t, Create> create{{3, Dct2MixedRadix3q<T>::create},
                                               {7, Dct2MixedRadix7<T>::create},
                                               {9, Dct2MixedRadix9<T>::create},
                                               {11, Dct2MixedRadix11<T>::create},
                                               {13, Dct2MixedRadix13<T>::create}};
    for (const OddRadixScheme& scheme : odd_radix_schemes()) {
        SCOPED_TRACE("radix " + std::to_string(scheme.p));
        // Uses inner lengths 1, 2, 3, 4, 7 and 16 for every member.
        expect_written_out_steps<T>(scheme.p, {1, 2, 3, 4, 7, 16}, create.at(scheme.p),
                                    [&](std::span<const T> x, const DctExecutor<T>& inner) {
                                        return plain_odd_radix<T>(scheme, x, inner);
                                    });
    }
}

// The radix-6 butterfly and recurrences as written, one index at a time.
template <class T>
std::vector<T> plain_radix6(std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t big_n = x.size();
    const std::size_t m = big_n / 6;
    const T root3 = static_cast<T>(1.7320508075688772);
    std::vector<T> w(big_n);
    for (std::size_t i = 0; i < m; ++i) {
        // f = 2i + 1 and 2N are formed in T, and the angles f/2N, 2f/2N, 3f/2N and 5f/2N are
        // computed in T in the order written.
        const T f = static_cast<T>(2 * i + 1);
        const T two_n = static_cast<T>(2 * big_n);
        const SinCos<T> one = sincospi(T(f / two_n)), two = sincospi(T((f + f) / two_n));
        const SinCos<T> three = sincospi(T((f * T(3)) / two_n)), five = sincospi(T((f * T(5)) / two_n));
        // Takes six inputs per i, mirrored as in the other folds: forward at i, 2m + i and 4m + i,
        // and backward from 2m - 1, 4m - 1 and 6m - 1.
        const T a = x[i], b = x[2 * m - 1 - i], c = x[2 * m + i], d = x[4 * m - 1 - i], e = x[4 * m + i],
                g = x[6 * m - 1 - i];
        // p, q and s are shared by several blocks. l feeds blocks 1 and 5, and r feeds blocks 2
        // and 4.
        const T p = b - e, q = c - d, s = (c + d) + (b + e);
        const T l = 2 * a + (q + p) - 2 * g;
        const T r = 2 * a - s + 2 * g;
        const T gg = ((b + e) - c - d) * (two.sin * root3);
        w[i] = g + (a + s);
        w[m + i] = (p - q) * (one.sin * root3) + l * one.cos;
        w[2 * m + i] = r * two.cos + gg;
        w[3 * m + i] = 2 * (a - (q + p) - g) * three.cos;
        w[4 * m + i] = 2 * two.cos * (r * two.cos - gg) - r;
        w[5 * m + i] = (p - q) * (five.sin * -root3) + l * five.cos;
    }
    // For m = 1 the one-point inner is not run; an unnormalized one-point DCT-II leaves its value
    // as it is, so skipping it changes nothing.
    if (m >= 2) {
        EXPECT_TRUE(inner.execute(w));
    }
    std::vector<T> y(big_n);
    // y[1..5] are the first elements of blocks 1..5, halved. After that, output 6k + b is block
    // b's element k minus output 6k - b; for m = 2, y[7] = w[3] - y[5].
    y[0] = w[0];
    for (std::size_t b = 1; b < 6; ++b) y[b] = w[b * m] / 2;
    for (std::size_t k = 1; k < m; ++k) {
        y[6 * k] = w[k];
        for (std::size_t b = 1; b < 6; ++b) y[6 * k + b] = w[b * m + k] - y[6 * k - b];
    }
    return y;
}

TYPED_TEST(Type2Composite, Radix6GivesTheWrittenOutStepsBitForBit) {
    using T = TypeParam;
    expect_written_out_steps<T>(6, {1, 2, 3, 4, 5, 7, 9, 10, 17}, Dct2MixedRadix6<T>::create, plain_radix6<T>);
}

// The radix-2 fold, the inner runs and the running recurrence as written.
template <class T>
std::vector<T> plain_radix2(std::span<const T> x, const DctExecutor<T>& inner) {
    const std::size_t n = x.size();
    const std::size_t m = n / 2;
    std::vector<T> w(n);
    for (std::size_t j = 0; j < m; ++j) {
        T weight;
        if constexpr (std::is_same_v<T, float>) {
            // In float, the step 1 / 2n is computed in double and rounded to float, and 2j + 1 is
            // formed in float before the product. In double, the step multiplies 2j + 1 directly.
            // Exact agreement needs the executor's weights rounded the same way.
            weight = 2.0f * cospi((static_cast<float>(2 * j) + 1.0f) * static_cast<float>(1.0 / (2.0 * n)));
        } else {
            weight = 2.0 * cospi((1.0 / (2.0 * n)) * static_cast<double>(2 * j + 1));
        }
        w[j] = x[j] + x[n - 1 - j];
        w[m + j] = weight * (x[j] - x[n - 1 - j]);
    }
    if (m >= 2) {
        EXPECT_TRUE(inner.execute(w));
    }
    std::vector<T> expected(n);
    T s = 0;
    // The first element of the difference block is halved before the recurrence, and each odd
    // output is the block's next element minus the previous odd output. For m = 2 this gives
    // (w[0], w[2] / 2, w[1], w[3] - w[2] / 2).
    w[m] = w[m] / 2;
    for (std::size_t k = 0; k < m; ++k) {
        expected[2 * k] = w[k];
        s = w[m + k] - s;
        expected[2 * k + 1] = s;
    }
    return expected;
}

TYPED_TEST(Type2Composite, Radix2GivesTheWrittenOutStepsBitForBit) {
    using T = TypeParam;
    // Halves of 1 (N = 2), odd and prime lengths are included.
    expect_written_out_steps<T>(2, {1, 2, 3, 5, 8, 17, 31}, Dct2MixedRadix2<T>::create, plain_radix2<T>);
}

// The combination factors of every radix against cos(2 pi m d / p) and
// sin(pi (2m-1) d / p), and the single-precision constants against the exact values.
template <class Radix>
void check_radix_constants() {
    constexpr std::size_t p = Radix::p;
    constexpr std::size_t c = (p - 1) / 2;
    const long double pi = std::numbers::pi_v<long double>;
    // Decodes a factor of the library's tables: odd_radix_unit gives 1, 0 gives 0, and ±k gives
    // ±table[k - 1].
    auto value = [](int factor, const double* table) -> long double {
        if (factor == odd_radix_unit) return 1;
        if (factor == 0) return 0;
        return factor < 0 ? -table[-factor - 1] : table[factor - 1];
    };
    for (std::size_t m = 1; m <= c; ++m) {
        for (std::size_t q = 1; q <= c; ++q) {
            // Pair q sits at distance d = c + 1 - q. For row m, the cosine factor must equal cos(2
            // pi m d / p) and the sine factor sin(pi (2m - 1) d / p). For p = 7, m = 1, q = 1: d =
            // 3 and cos(6 pi / 7) ≈ -0.901, which is -a_3 in the local table.
            const long double d = static_cast<long double>(c + 1 - q);
            SCOPED_TRACE("p=" + std::to_string(p) + " m=" + std::to_string(m) + " q=" + std::to_string(q));
            EXPECT_NEAR(static_cast<double>(value(Radix::cosine[m - 1][q - 1], Radix::a)),
                        static_cast<double>(std::cos(2 * pi * m * d / p)), 1e-15);
            EXPECT_NEAR(static_cast<double>(value(Radix::sine[m - 1][q - 1], Radix::b)),
                        static_cast<double>(std::sin(pi * (2 * m - 1) * d / p)), 1e-15);
        }
    }
    for (std::size_t k = 1; k <= c; ++k) {
        // Each double literal rounded to float must equal the long double value rounded to float;
        // a holds absolute values, hence fabs.
        EXPECT_EQ(static_cast<float>(Radix::a[k - 1]), static_cast<float>(std::fabs(std::cos(2 * pi * k / p)))) << p;
        EXPECT_EQ(static_cast<float>(Radix::b[k - 1]), static_cast<float>(std::sin(2 * pi * k / p))) << p;
    }
}

TEST(OddRadixConstants, FactorsAndSinglePrecisionValues) {
    check_radix_constants<Radix3Constants>();
    check_radix_constants<Radix5Constants>();
    check_radix_constants<Radix7Constants>();
    check_radix_constants<Radix9Constants>();
    check_radix_constants<Radix11Constants>();
    check_radix_constants<Radix13Constants>();
}

TEST(CoprimeIndexMaps, FiveByThree) {
    auto maps = build_coprime_index_maps(5, 3);
    ASSERT_TRUE(maps);
    // The pinned tables are fixed entry for entry; both index tables are permutations of 0..14.
    EXPECT_EQ(maps->input_index, (Table<std::uint32_t>{0, 10, 9, 11, 1, 8, 12, 7, 2, 6, 13, 3, 5, 4, 14}));
    EXPECT_EQ(maps->term_a, (Table<std::int32_t>{0, 1, 2, 3, 4, 5, 14, 13, 12, 11, 10, 11, -12, -13, -14}));
    EXPECT_EQ(maps->term_b, (Table<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -9, 8, 7, 6}));
    EXPECT_EQ(maps->output_index, (Table<std::uint32_t>{0, 3, 6, 9, 12, 5, 2, 1, 4, 7, 10, 13, 14, 11, 8}));
}

TEST(CoprimeExecutor, OrdersItsInnerExecutorsByLength) {
    // Both argument orders must give the same layout: length 29 * 11 = 319, a transposer 11 wide
    // and 29 high, and rows of the longer length, 29.
    for (auto [first, second] : std::vector<std::pair<std::size_t, std::size_t>>{{29, 11}, {11, 29}}) {
        auto executor = Dct2Coprime<double>::create(direct_dct2<double>(first), direct_dct2<double>(second));
        ASSERT_TRUE(executor);
        const auto& coprime = static_cast<const Dct2Coprime<double>&>(**executor);
        EXPECT_EQ(coprime.length(), 319u);
        EXPECT_EQ(coprime.transposer().width(), 11u);
        EXPECT_EQ(coprime.transposer().height(), 29u);
        EXPECT_EQ(coprime.row_length(), 29u);
    }
}

TEST(CoprimeOutputMap, RefusesTablesShorterThanOneRowBeforeWriting) {
    const Dct2CoprimeOutputMap<double> map;
    const std::vector<double> v{1, 2, 3, 4};
    std::vector<double> destination(4, -1);
    const std::vector<std::uint32_t> output_index{0, 1, 2, 3};
    const std::vector<std::int32_t> terms{0, 1, 2, 3};
    const std::vector<std::int32_t> short_terms{0, 1};
    // A term table of 2 entries is shorter than one row of 3, and a row length of 0 is refused as
    // well. Both throw before any write, so the destination keeps its -1 fill.
    EXPECT_THROW(map.map_outputs(v, destination, output_index, terms, short_terms, 3), AssertionFailure);
    EXPECT_THROW(map.map_outputs(v, destination, output_index, terms, terms, 0), AssertionFailure);
    EXPECT_EQ(destination, std::vector<double>(4, -1));
    // Only whole rows are written: one row of 3 here, the fourth entry is left alone.
    map.map_outputs(v, destination, output_index, terms, terms, 3);
    EXPECT_EQ(destination, (std::vector<double>{1, 2, 3, -1}));
}

// Broken internal preconditions raise assertion failures with fixed texts.
TEST(Type2Assertions, Texts) {
    // assertion_text runs the lambda and yields the text of the assertion failure it raises.
    const auto message = testing::assertion_text;
    // Both 6 by 4 and 4 by 6 report "6x4", with the larger length first, in line with the ordering
    // by length above.
    EXPECT_EQ(message([] { (void)Dct2Coprime<double>::create(direct_dct2<double>(6), direct_dct2<double>(4)); }),
              "This is an internal configuration error, co-prime algorithm is called on numbers 6x4 that are not "
              "relatively primes");
    EXPECT_EQ(message([] { (void)Dct2Coprime<float>::create(direct_dct2<float>(4), direct_dct2<float>(6)); }),
              "This is an internal configuration error, co-prime algorithm is called on numbers 6x4 that are not "
              "relatively primes");
    EXPECT_EQ(message([] { (void)Dct2MixedRadix9<double>::create(50, direct_dct2<double>(5)); }),
              "Mixed radix 9 should not be called on sizes no divisible by 9");
    EXPECT_EQ(message([] { (void)Dct2MixedRadix5<double>::create(12, direct_dct2<double>(2)); }),
              "Mixed radix 5 should not be called on sizes no divisible by 5");
    EXPECT_EQ(message([] { (void)Dct2MixedRadix7<float>::create(15, direct_dct2<float>(2)); }),
              "Mixed radix 7 should not be called on sizes no divisible by 7");
    EXPECT_EQ(message([] { (void)Dct2MixedRadix11<double>::create(45, direct_dct2<double>(4)); }),
              "Mixed radix 11 should not be called on sizes no divisible by 11");
    EXPECT_EQ(message([] { (void)Dct2MixedRadix13<double>::create(44, direct_dct2<double>(4)); }),
              "Mixed radix 13 should not be called on sizes no divisible by 13");
    // Radix 2 over a 4-point inner reports the requested 10 against twice the inner length, 8.
    EXPECT_EQ(message([] { (void)Dct2MixedRadix2<double>::create(10, direct_dct2<double>(4)); }),
              "Invalid DCT was received, half size is not multiple of full size\n"
              "  left: 10\n right: 8");
    // Radix 6 over a 4-point inner reports 18 against 6 * 4 = 24.
    EXPECT_EQ(message([] { (void)Dct2MixedRadix6<double>::create(18, direct_dct2<double>(4)); }),
              "Invalid DCT was received, third size is not multiple of full size\n"
              "  left: 18\n right: 24");
    // Split radix with half 8 and quarter 5 reports the half length 8 against twice the quarter,
    // 10.
    EXPECT_EQ(message([] { (void)Dct2SplitRadix<double>::create(16, direct_dct2<double>(8), direct_dct2<double>(5)); }),
              "Invalid DCT was received, quarter size is not multiple of half\n"
              "  left: 8\n right: 10");
    EXPECT_EQ(message([] { (void)Dst2SplitRadix<double>::create(16, direct_dct2<double>(8), direct_dct2<double>(5)); }),
              "Invalid DCT was received, quarter size is not multiple of half in "
              "DST-II\n  left: 8\n right: 10");
}

// Tables too large for the address space give OutOfMemory with the table's
// count, and the inner handles are released.
TEST(Type2TableAllocation, FailureReturnsOutOfMemoryAndReleasesInnerHandles) {
    // With a 64-bit size_t, huge is 2^61. The largest requested length, 4 * huge = 2^63, still
    // fits in size_t, while the tables cannot be allocated.
    constexpr std::size_t huge = std::size_t{1} << (sizeof(std::size_t) * 8 - 3);
    struct Case {
        std::string name;
        std::function<Result<ExecutorHandle<double>>(ExecutorHandle<double>)> create;
        std::size_t inner_length;
        std::size_t count;
    };
    // The expected counts are huge for split radix (n / 4) and for radix 2 (n / 2), 7 per inner
    // element for radix 6, 4 * (inner - 1) for radix 9, and 3 * inner for the DST-II radix 3.
    const std::vector<Case> cases{
        {"split radix",
         [](auto inner) { return Dct2SplitRadix<double>::create(4 * huge, inner, direct_dct2<double>(huge)); },
         2 * huge, huge},
        {"mixed radix 2", [](auto inner) { return Dct2MixedRadix2<double>::create(2 * huge, inner); }, huge, huge},
        {"mixed radix 6", [](auto inner) { return Dct2MixedRadix6<double>::create(6 * (huge / 2), inner); }, huge / 2,
         7 * (huge / 2)},
        {"mixed radix 9", [](auto inner) { return Dct2MixedRadix9<double>::create(9 * (huge / 8), inner); }, huge / 8,
         4 * (huge / 8 - 1)},
        {"DST-II radix 3", [](auto inner) { return Dst2Radix3<double>::create(inner); }, huge, 3 * huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto inner = direct_dct2<double>(c.inner_length);
        auto result = c.create(inner);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), DctError::out_of_memory(c.count));
        // A use count of 1 shows the failed factory kept no copy of the inner handle. The quarter
        // built inside the split-radix lambda is not checked.
        EXPECT_EQ(inner.use_count(), 1);
    }
}

}  // namespace
}  // namespace velta
