// The fixed-length DST-II kernels: values against the long double sums, their
// states, the identities of the fold, and the kernel frame.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dst2.hpp"
#include "reference.hpp"
#include "trigonometry.hpp"

namespace velta {
namespace {

using testing::random_values;
using testing::transformed;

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
    const double bound = std::is_same_v<T, float> ? 3e-7 : 6e-16;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        EXPECT_EQ(kernel->length(), n);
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
    const double ulp = std::numeric_limits<T>::epsilon();
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        for (std::size_t at = 0; at < n; ++at) {
            std::vector<T> x(n, T(0));
            x[at] = T(1);
            const auto y = transformed(*kernel, x);
            for (std::size_t k = 0; k < n; ++k) {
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
        for (std::size_t i = 0; i < n; ++i) symmetric[i] = x[std::min(i, n - 1 - i)];
        const auto y = transformed(*kernel, symmetric);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(y[k], T(0)) << "N = " << n << " k = " << k;
    }
}

// The fractions of each state pair, as the kernels list them.
struct StatePair {
    int numerator;
    int denominator;
};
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
    const auto* kernel = dynamic_cast<const Dst2Kernel<T, N>*>(handle.get());
    EXPECT_NE(kernel, nullptr);
    if (kernel == nullptr) return {};
    return {kernel->state().begin(), kernel->state().end()};
}

template <class T>
std::vector<T> state_of(const ExecutorHandle<T>& handle, std::size_t n) {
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
        ASSERT_EQ(state.size(), 2 * pairs.size()) << "N = " << n;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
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
            EXPECT_EQ(state[2 * i], testing::rounded_trig_pi<float>(true, pairs[i].numerator, pairs[i].denominator));
            const float sine = testing::rounded_trig_pi<float>(false, pairs[i].numerator, pairs[i].denominator);
            if (n == 7 && i < 2) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(state[2 * i + 1]), std::bit_cast<std::uint32_t>(sine) + 1);
            } else {
                EXPECT_EQ(state[2 * i + 1], sine) << "N = " << n << " pair " << i;
            }
        }
    }
    const auto seven = state_of<float>(make<float>(7), 7);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seven[1]), 0x3E63DC88u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seven[3]), 0x3EDE2603u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state_of<float>(make<float>(4), 4)[0]), 0x3F6C835Eu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state_of<float>(make<float>(9), 9)[5]), 0x3F000000u);
}

TEST(Dst2KernelState, StateValuesReachTheOutputsUnrounded) {
    // Single-term outputs of an impulse at position 0 are state values themselves.
    std::vector<float> x7(7, 0.0f);
    x7[0] = 1.0f;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(transformed(*make<float>(7), x7)[0]), 0x3E63DC88u);
    std::vector<double> x9(9, 0.0);
    x9[0] = 1.0;
    const auto y9 = transformed(*make<double>(9), x9);
    EXPECT_EQ(y9[5], state_of<double>(make<double>(9), 9)[4]);
}

TEST(Dst2KernelState, EveryRequestBuildsItsOwnKernel) {
    for (std::size_t n : kLengths) {
        const auto first = make<double>(n);
        const auto second = make<double>(n);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(state_of<double>(first, n), state_of<double>(second, n));
        EXPECT_NE(make<float>(n).get(), make<float>(n).get());
    }
}

TYPED_TEST(Dst2KernelTest, BlocksInPlaceAndOutOfPlaceAgree) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        const auto source = random_values<T>(3 * n, 11);
        auto in_place = source;
        std::vector<T> scratch(5, T(9));
        ASSERT_TRUE(kernel->execute_with_scratch(in_place, scratch).has_value());
        std::vector<T> out(3 * n, T(-1));
        ASSERT_TRUE(kernel->execute_out_of_place_with_scratch(source, out, {}).has_value());
        EXPECT_EQ(in_place, out);
        EXPECT_EQ(scratch, std::vector<T>(5, T(9)));
        for (std::size_t b = 0; b < 3; ++b) {
            std::vector<T> one(source.begin() + b * n, source.begin() + (b + 1) * n);
            EXPECT_EQ(transformed(*kernel, one), std::vector<T>(out.begin() + b * n, out.begin() + (b + 1) * n));
        }
        EXPECT_EQ(source, random_values<T>(3 * n, 11));
    }
}

TYPED_TEST(Dst2KernelTest, LengthChecks) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        const auto kernel = make<T>(n);
        std::vector<T> empty;
        EXPECT_TRUE(kernel->execute(empty).has_value());
        std::vector<T> odd(n + 1, T(2));
        EXPECT_EQ(kernel->execute(odd).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(odd, std::vector<T>(n + 1, T(2)));
        std::vector<T> source(n, T(1)), destination(2 * n, T(3));
        EXPECT_EQ(kernel->execute_out_of_place(source, destination).error(),
                  DctError::out_of_place_size_doesnt_match(n, 2 * n));
        EXPECT_EQ(destination, std::vector<T>(2 * n, T(3)));
        std::vector<T> longer(n + 1, T(1));
        EXPECT_EQ(kernel->execute_out_of_place(longer, destination).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
    }
}

}  // namespace
}  // namespace velta
