// The composite DCT-IV executors and the DST-IV over test-only direct-sum
// inner executors, against the long double reference.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "composite_checks.hpp"
#include "kernel_checks.hpp"
#include "odd_constants.hpp"
#include "odd_dct4_step.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "trigonometry.hpp"
#include "twiddle.hpp"
#include "type4/dst.hpp"
#include "type4/odd_radix.hpp"
#include "type4/radix2.hpp"

namespace velta {
namespace {

using testing::Composite;
using testing::direct_dct2;
using testing::direct_sum;
using testing::sample_input;

// Forwards to direct_sum with TransformType::Dct4, so the composites below can stack over a
// direct-sum DCT-IV whose scratch length is chosen per case; 0 means no scratch.
template <class T>
std::shared_ptr<testing::DirectSum<T>> direct_dct4(std::size_t n, std::size_t scratch = 0) {
    return direct_sum<T>(TransformType::Dct4, n, scratch);
}

// Adds one Dct4OddRadix case for each listed inner length m. The case's name is "Dct4Radix"
// followed by P, so the cases for different radices stay apart in failure traces.
template <class T, std::size_t P>
void add_odd_radix(std::vector<Composite<T>>& cases) {
    // One row, rows that fill whole vectors, and rows with a scalar tail.
    for (std::size_t m : {1, 2, 3, 4, 5, 8, 9}) {
        // The composite's length is always P times the inner length, e.g. P = 5, m = 3 gives N =
        // 15 over an inner DCT-IV of 3.
        const std::size_t n = P * m;
        // The factory receives the scratch length s from the checking helper and passes it on to
        // the inner executor, so each case can be built with and without inner scratch.
        cases.push_back({"Dct4Radix" + std::to_string(P), TransformType::Dct4, n, [n, m](std::size_t s) {
                             return Dct4OddRadix<T, P>::create(n, direct_dct4<T>(m, s));
                         }});
    }
}

// Gathers the radix-2, mixed-radix-2, odd-radix and DST-IV cases of one precision.
// check_composites_every_way then runs every case against the reference.
template <class T>
std::vector<Composite<T>> composites() {
    std::vector<Composite<T>> cases;
    // Radix 2 only takes powers of two here; each case halves N for its inner DCT-II.
    for (std::size_t n : {2, 4, 8, 16, 32, 64, 128}) {
        cases.push_back({"Dct4Radix2", TransformType::Dct4, n,
                         [n](std::size_t s) { return Dct4Radix2<T>::create(n, direct_dct2<T>(n / 2, s)); }});
    }
    // Also over lengths divisible by 4, where it gives the radix-2 outputs.
    for (std::size_t n : {2, 6, 10, 14, 46, 62, 12, 20}) {
        // The mixed form gets both N = 2 mod 4 lengths (6, 10, 14, 46, 62) and multiples of 4 (12,
        // 20).
        cases.push_back({"Dct4MixedRadix2", TransformType::Dct4, n,
                         [n](std::size_t s) { return Dct4MixedRadix2<T>::create(n, direct_dct2<T>(n / 2, s)); }});
    }
    // Radices 3 to 19, including the composite 9.
    add_odd_radix<T, 3>(cases);
    add_odd_radix<T, 5>(cases);
    add_odd_radix<T, 7>(cases);
    add_odd_radix<T, 9>(cases);
    add_odd_radix<T, 11>(cases);
    add_odd_radix<T, 13>(cases);
    add_odd_radix<T, 17>(cases);
    add_odd_radix<T, 19>(cases);
    // A DST-IV over a direct DCT-IV of the same length, from 1 through odd and even N up to 33.
    for (std::size_t n : {1, 2, 5, 8, 33}) {
        cases.push_back({"Dst4ViaDct4", TransformType::Dst4, n,
                         [n](std::size_t s) { return make_executor<Dst4ViaDct4<T>>(direct_dct4<T>(n, s)); }});
    }
    // Around composite DCT-IVs, which run with the reversal and the signs folded in.
    auto dst4_over = [](Result<ExecutorHandle<T>> dct4) -> Result<ExecutorHandle<T>> {
        // A failed DCT-IV creation is returned as is, so its error reaches the checks unchanged
        // rather than being wrapped in a DST-IV.
        if (!dct4) return dct4;
        return make_executor<Dst4ViaDct4<T>>(std::move(*dct4));
    };
    // Covers both an N = 2 mod 4 length and multiples of 4 under the mixed radix-2 form.
    for (std::size_t n : {2, 6, 16, 46}) {
        cases.push_back({"Dst4ViaDct4 over radix 2", TransformType::Dst4, n, [n, dst4_over](std::size_t s) {
                             return dst4_over(Dct4MixedRadix2<T>::create(n, direct_dct2<T>(n / 2, s)));
                         }});
    }
    for (std::size_t m : {1, 3, 5}) {
        // The radix-5 DCT-IV has length 5m over an inner of m, so this also covers m = 1, where
        // each row is a single value.
        cases.push_back({"Dst4ViaDct4 over radix 5", TransformType::Dst4, 5 * m, [m, dst4_over](std::size_t s) {
                             return dst4_over(Dct4Radix5<T>::create(5 * m, direct_dct4<T>(m, s)));
                         }});
    }
    return cases;
}

// An empty fixture, present only so the typed tests run once for float and once for double.
template <class T>
class Type4Composite : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type4Composite, Precisions);

TYPED_TEST(Type4Composite, MatchReferenceInPlaceOutOfPlaceAndInBatches) {
    using T = TypeParam;
    testing::check_composites_every_way(composites<T>());
}

TYPED_TEST(Type4Composite, ScratchLengthsAndLending) {
    using T = TypeParam;
    // Inner scratch lengths are all different (4, 2, 0, 3), so each expected total below shows
    // which inner's scratch was added.
    auto half = direct_dct2<T>(8, 4);
    auto quarter_rows = direct_dct4<T>(3, 2);
    auto columns = direct_dct4<T>(5, 0);
    auto reversed = direct_dct4<T>(7, 3);
    struct Expectation {
        Result<ExecutorHandle<T>> executor;
        std::size_t scratch;
        std::shared_ptr<testing::DirectSum<T>> inner;
    };
    std::vector<Expectation> table;
    // Expected scratch is N plus the inner's: 16 + 4 = 20. Keeping the inner handle lets the loop
    // check what was lent to it.
    table.push_back({Dct4Radix2<T>::create(16, half), 16 + 4, half});
    // No handle is kept for this inner, so the loop checks only the scratch rules for this entry,
    // 10 + 3 = 13.
    table.push_back({Dct4MixedRadix2<T>::create(10, direct_dct2<T>(5, 3)), 10 + 3, nullptr});
    table.push_back({Dct4Radix5<T>::create(15, quarter_rows), 15 + 2, quarter_rows});
    // Radix 9 over an inner with no scratch still needs N = 45 of its own.
    table.push_back({Dct4Radix9<T>::create(45, columns), 45, columns});
    // The DST-IV needs only the inner's 3 and adds no buffer of length N.
    table.push_back({make_executor<Dst4ViaDct4<T>>(reversed), 3, reversed});
    for (auto& [executor, scratch, inner] : table) {
        ASSERT_TRUE(executor);
        SCOPED_TRACE((*executor)->length());
        testing::check_scratch_rules<T>(**executor, scratch);
        if (!inner) continue;
        // Inner executors are lent exactly their scratch out of a longer one.
        std::vector<T> data(2 * (*executor)->length(), T(1));
        // Data of two lengths runs two blocks. Scratch 11 longer than required checks that the
        // surplus is not passed on to the inner.
        std::vector<T> long_scratch(scratch + 11);
        ASSERT_TRUE((*executor)->execute_with_scratch(data, long_scratch));
        // Even from the longer buffer, the inner receives exactly its own declared length.
        EXPECT_EQ(inner->lent_scratch(), inner->scratch_length());
    }
    // Around an inner executor without scratch the DST-IV accepts an empty one.
    auto dst = make_executor<Dst4ViaDct4<T>>(direct_dct4<T>(4));
    std::vector<T> data(8, T(1));
    std::vector<T> none;
    // Inner scratch 0 means an empty scratch vector is enough, even for two blocks of 4.
    EXPECT_TRUE((*dst)->execute_with_scratch(data, none));
}

// An inner failure is returned unchanged; the earlier blocks hold their
// results. The DST-IV's failing block holds its reversed samples, unless its
// DCT-IV folds the reversal into its own run.
TYPED_TEST(Type4Composite, InnerFailureOnTheSecondBlock) {
    using T = TypeParam;
    struct Case {
        std::string name;
        std::shared_ptr<testing::DirectSum<T>> inner;
        Result<ExecutorHandle<T>> executor;
        // Given to check_failure_on_second_block, it says whether the second block must still hold
        // its input after the failure.
        bool keeps_failing_block;
    };
    std::vector<Case> cases;
    // Builds the executor from the same inner handle that is stored beside it, so the failure can
    // later be armed on that inner.
    auto add = [&cases](std::string name, std::shared_ptr<testing::DirectSum<T>> inner, auto create, bool keeps) {
        auto executor = create(inner);
        cases.push_back({std::move(name), std::move(inner), std::move(executor), keeps});
    };
    add("radix 2", direct_dct2<T>(8), [](auto inner) { return Dct4Radix2<T>::create(16, inner); }, true);
    add("mixed radix 2", direct_dct2<T>(7), [](auto inner) { return Dct4MixedRadix2<T>::create(14, inner); }, true);
    add("radix 5", direct_dct4<T>(3), [](auto inner) { return Dct4Radix5<T>::create(15, inner); }, true);
    add("radix 17", direct_dct4<T>(2), [](auto inner) { return Dct4Radix17<T>::create(34, inner); }, true);
    add("DST-IV", direct_dct4<T>(6), [](auto inner) { return make_executor<Dst4ViaDct4<T>>(inner); }, false);
    // Folded into a composite DCT-IV, the failing block is not written either.
    add("DST-IV over radix 2", direct_dct2<T>(8),
        [](auto inner) { return make_executor<Dst4ViaDct4<T>>(*Dct4Radix2<T>::create(16, inner)); }, true);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.executor);
        // fail_from_call(calls() + 1) is evaluated when the helper calls it, so the failure falls
        // on the inner's next call after those already made.
        testing::check_failure_on_second_block<T>(
            **c.executor, [&c] { c.inner->fail_from_call(c.inner->calls() + 1); },
            DctError::fft_error("injected inner failure"), c.keeps_failing_block);
    }
}

// The radix-2 steps written out one index at a time over the same inner
// DCT-II; the power-of-two form assembles four outputs per step from both
// ends, the other two per step from the front.
template <class T>
std::vector<T> plain_radix2(std::span<const T> x, const DctExecutor<T>& inner, bool both_ends) {
    // Works on the whole input as one block; n must be even, and h is the inner DCT-II length.
    const std::size_t n = x.size();
    const std::size_t h = n / 2;
    std::vector<T> u(n);
    for (std::size_t j = 0; j < h; ++j) {
        // The fraction is -(2j+1)/(4n), e.g. n = 8, j = 0 gives -1/32. The sine is negated back in
        // s below.
        const double fraction = (static_cast<double>(2 * j + 1) * -2.0) / (8.0 * static_cast<double>(n));
        const SinCos<T> sc = sincospi_of<T>(fraction);
        const T c = sc.cos;
        const T s = -sc.sin;
        // Pairs x[j] with its mirror x[n-1-j] and rotates them. The first half of u takes the
        // rotated sum, the back half the other component.
        u[j] = x[j] * c + x[n - 1 - j] * s;
        const T r = x[j] * s - x[n - 1 - j] * c;
        // The back-half value changes sign on every odd j.
        u[n - 1 - j] = j % 2 == 0 ? r : -r;
    }
    EXPECT_TRUE(inner.execute(u));
    const T* u1 = u.data();
    const T* u2 = u.data() + h;
    std::vector<T> y(n);
    y[0] = u1[0];
    y[n - 1] = u2[0];
    if (both_ends) {
        // For n = 8, q = 2: k = 1 writes y[1], y[2], y[6], y[5]. The lines after the loop write
        // y[3], y[4] from u1[2], u2[2], and y[0], y[7] are set above.
        const std::size_t q = n / 4;
        for (std::size_t k = 1; k < q; ++k) {
            const bool plus = k % 2 == 0;
            y[2 * k - 1] = plus ? u1[k] + u2[h - k] : u1[k] - u2[h - k];
            y[2 * k] = plus ? u1[k] - u2[h - k] : u1[k] + u2[h - k];
            y[n - 1 - 2 * k] = plus ? u1[h - k] + u2[k] : u1[h - k] - u2[k];
            y[n - 2 * k] = plus ? u1[h - k] - u2[k] : u1[h - k] + u2[k];
        }
        const bool plus = q % 2 == 0;
        y[h - 1] = plus ? u1[q] + u2[q] : u1[q] - u2[q];
        y[h] = plus ? u1[q] - u2[q] : u1[q] + u2[q];
    } else {
        // The sign starts positive when h is odd and flips at each step. For n = 6 (h = 3), k = 1
        // writes y[1], y[2] with plus and k = 2 writes y[3], y[4] with minus.
        bool plus = h % 2 == 1;
        for (std::size_t k = 1; k < h; ++k) {
            y[2 * k - 1] = plus ? u1[k] + u2[h - k] : u1[k] - u2[h - k];
            y[2 * k] = plus ? u1[k] - u2[h - k] : u1[k] + u2[h - k];
            plus = !plus;
        }
    }
    return y;
}

TYPED_TEST(Type4Composite, Radix2GivesTheWrittenOutStepsBitForBit) {
    using T = TypeParam;
    // Every even length up to 160 goes through the mixed form; only multiples of 4 also go through
    // the power-of-two form.
    for (std::size_t n = 2; n <= 160; n += 2) {
        SCOPED_TRACE(n);
        auto inner = direct_dct2<T>(n / 2);
        const auto x = sample_input<T>(n, static_cast<std::uint32_t>(n));
        std::vector<T> y(n);
        ASSERT_TRUE((*Dct4MixedRadix2<T>::create(n, inner))->execute_out_of_place(x, y));
        // EXPECT_EQ on the vectors compares values only, so signed zeros or NaNs would not be told
        // apart here.
        EXPECT_EQ(y, plain_radix2<T>(x, *inner, false));
        if (n % 4 == 0) {
            ASSERT_TRUE((*Dct4Radix2<T>::create(n, inner))->execute_out_of_place(x, y));
            EXPECT_EQ(y, plain_radix2<T>(x, *inner, true));
        }
    }
}

// The odd-radix step written plainly over the executor's inner DCT-IV, with
// the rotations of sincospi at ((i + 1/2) d) / N formed in the precision in
// use, and the constants of p.
template <class T, std::size_t P>
void check_odd_radix_as_written() {
    // Inner lengths 2, 3 and 5 keep N small while still giving more than one row.
    for (std::size_t m : {2, 3, 5}) {
        const std::size_t n = P * m;
        SCOPED_TRACE(::testing::Message() << "radix " << P << ", N = " << n);
        auto inner = direct_dct4<T>(m);
        const auto x = sample_input<T>(n, static_cast<std::uint32_t>(n));
        std::vector<T> y(n);
        ASSERT_TRUE((*Dct4OddRadix<T, P>::create(n, inner))->execute_out_of_place(x, y));
        const auto plain = testing::plain_odd_dct4_step<T>(
            x, P, [&](std::vector<T>& u) { EXPECT_TRUE(inner->execute(u)); },
            [n](std::size_t i, std::size_t d) {
                // The fraction is formed in T itself, e.g. i = 1, d = 2, n = 6 gives (1.5 * 2) / 6
                // = 0.5, rounded at each step in the precision under test.
                const T fraction = ((static_cast<T>(i) + T(0.5)) * static_cast<T>(d)) / static_cast<T>(n);
                return Complex<T>{testing::mpfr_trig_pi<T>(true, fraction), testing::mpfr_trig_pi<T>(false, fraction)};
            },
            [](bool cosine, std::size_t j) {
                // Looks up the constant of P by the exact value of cos or sin of pi j / P, so the
                // check uses the same constants as the executor.
                return testing::odd_constant_of<T>(P, cosine ? reference::cos_pi_ratio(j, P) : reference::sin_pi_ratio(j, P));
            });
        // Compares bit for bit, so any change in operation order or in a constant fails the check.
        testing::expect_same_bits(y, plain);
    }
}

TYPED_TEST(Type4Composite, OddRadixGivesTheWrittenOutStepBitForBit) {
    using T = TypeParam;
    check_odd_radix_as_written<T, 3>();
    check_odd_radix_as_written<T, 5>();
    check_odd_radix_as_written<T, 7>();
    check_odd_radix_as_written<T, 9>();
    check_odd_radix_as_written<T, 11>();
    check_odd_radix_as_written<T, 13>();
    check_odd_radix_as_written<T, 17>();
    check_odd_radix_as_written<T, 19>();
}

// Broken internal preconditions raise assertion failures with fixed texts.
TEST(Type4Assertions, Texts) {
    // assertion_text returns the text of the assertion that the callable raises. The expected
    // strings give the inner length as left and N over the radix as right, e.g. 16 against 64 / 2
    // = 32.
    const auto message = testing::assertion_text;
    EXPECT_EQ(message([] { (void)Dct4Radix2<double>::create(64, direct_dct2<double>(16)); }),
              "DCT-II even length DCTs must be half of DCT-IV\n  left: 16\n right: 32");
    EXPECT_EQ(message([] { (void)Dct4MixedRadix2<float>::create(46, direct_dct2<float>(22)); }),
              "DCT-II even length DCTs must be half of DCT-IV\n  left: 22\n right: 23");
    // Each radix has its own wording. The radix-9 entry expects the generic left == right text
    // instead.
    const std::pair<std::function<void()>, std::string> radices[] = {
        {[] { (void)Dct4Radix3<double>::create(12, direct_dct4<double>(3)); },
         "DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV\n  left: 3\n right: 4"},
        {[] { (void)Dct4Radix5<double>::create(15, direct_dct4<double>(5)); },
         "DCT-IV Mixed-Radix-5 length DCTs must be one fifth of DCT-IV\n  left: 5\n right: 3"},
        {[] { (void)Dct4Radix7<float>::create(14, direct_dct4<float>(7)); },
         "DCT-IV Mixed-Radix-7 length DCTs must be one seventh of DCT-IV\n  left: 7\n right: 2"},
        {[] { (void)Dct4Radix11<double>::create(22, direct_dct4<double>(1)); },
         "DCT-IV Mixed-Radix-11 length DCTs must be one eleventh of DCT-IV\n  left: 1\n right: 2"},
        {[] { (void)Dct4Radix17<double>::create(34, direct_dct4<double>(17)); },
         "DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV\n  left: 17\n right: 2"},
        {[] { (void)Dct4Radix9<double>::create(18, direct_dct4<double>(9)); },
         "assertion `left == right` failed\n  left: 9\n right: 2"},
    };
    for (const auto& [build, text] : radices) EXPECT_EQ(message(build), text);
}

// Tables too large for the address space give OutOfMemory with the entry
// count; an inner scratch that cannot be added to N gives SizeOverflow. Both
// release the inner handle.
TEST(Type4TableAllocation, FailuresAreValuesAndReleaseTheInnerHandle) {
    // 2^61 on a 64-bit size_t, small enough that 9 * (huge / 8) and 2 * huge do not wrap.
    constexpr std::size_t huge = std::size_t{1} << (sizeof(std::size_t) * 8 - 3);
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    struct Case {
        std::string name;
        std::function<Result<ExecutorHandle<double>>(std::shared_ptr<testing::DirectSum<double>>)> create;
        std::shared_ptr<testing::DirectSum<double>> inner;
        DctError error;
    };
    // Radix 2 at N = 2 huge expects an entry count of huge. Radix 9 expects 4 times its inner
    // length. The two scratch cases add an inner scratch near the maximum to N = 6, e.g. 6 + (most
    // - 2) wraps.
    const std::vector<Case> cases{
        {"radix 2 table", [](auto inner) { return Dct4Radix2<double>::create(2 * huge, inner); },
         direct_dct2<double>(huge), DctError::out_of_memory(huge)},
        {"radix 9 table", [](auto inner) { return Dct4Radix9<double>::create(9 * (huge / 8), inner); },
         direct_dct4<double>(huge / 8), DctError::out_of_memory(4 * (huge / 8))},
        {"mixed radix 2 scratch", [](auto inner) { return Dct4MixedRadix2<double>::create(6, inner); },
         direct_dct2<double>(3, most - 2), DctError::size_overflow(6, most - 2)},
        {"radix 3 scratch", [](auto inner) { return Dct4Radix3<double>::create(6, inner); },
         direct_dct4<double>(2, most), DctError::size_overflow(6, most)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The local copy makes the use count measurable after the case's own handle is passed in.
        auto inner = c.inner;
        auto result = c.create(inner);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        // A count of 2 shows that the failed create kept no reference to the inner.
        EXPECT_EQ(inner.use_count(), 2);  // this copy and the case's
    }
}

}  // namespace
}  // namespace velta
