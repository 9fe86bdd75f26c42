// Power-of-two DCT-III kernels and the 64-point stage: the frame, values
// against the long double sums, bit for bit against the split-radix step run
// recursively and written plainly, their tables, and the held 32-point kernel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "kernel_checks.hpp"
#include "kernels/dct3_cache.hpp"
#include "kernels/dct3_kernels.hpp"
#include "reference.hpp"

namespace velta {
namespace {

using testing::concat;
using testing::expect_same_bits;
using testing::random_values;
using testing::transformed;

constexpr std::size_t kLengths[] = {2, 4, 8, 16, 32, 64};

template <class T>
ExecutorHandle<T> cached_dct3(std::size_t n) {
    return testing::found_kernel(cached_dct3_kernel<T>(n), n);
}

// Every angle of these tables is a dyadic fraction of pi, exact in both precisions.
using testing::rounded_pair;
using testing::sqrt_half_literal;

// The split-radix step, recursively, with fresh vectors: the 2-point network
// e = x0/2, t = x1 sqrt(1/2), (e + t, e - t); at N = 4 the odd parts are x1
// and x3 as they are; from N = 8 on they are doubled at their head and
// transformed; then the rotations in the order u = c A + s B', v = s A - c B'.
template <class T>
std::vector<T> plain_split_radix(const std::vector<T>& x) {
    const std::size_t n = x.size();
    if (n == 2) {
        const T e = x[0] * T(0.5);
        const T t = x[1] * sqrt_half_literal<T>();
        return {e + t, e - t};
    }
    const std::size_t h = n / 2;
    const std::size_t m = n / 4;
    std::vector<T> even(h), a(m), b(m);
    for (std::size_t j = 0; j < h; ++j) even[j] = x[2 * j];
    if (m == 1) {
        a[0] = x[1];
        b[0] = x[3];
    } else {
        a[0] = x[1] + x[1];
        b[0] = x[n - 1] + x[n - 1];
        for (std::size_t j = 1; j < m; ++j) {
            a[j] = x[4 * j - 1] + x[4 * j + 1];
            b[j] = x[n - 1 - 4 * j] - x[n + 1 - 4 * j];
        }
        a = plain_split_radix(a);
        b = plain_split_radix(b);
    }
    even = plain_split_radix(even);
    std::vector<T> out(n);
    for (std::size_t j = 0; j < m; ++j) {
        const auto cs = rounded_pair<T>(2 * j + 1, 2 * n);
        const T b_signed = j % 2 == 0 ? b[j] : -b[j];
        const T u = cs[0] * a[j] + cs[1] * b_signed;
        const T v = cs[1] * a[j] - cs[0] * b_signed;
        out[j] = even[j] + u;
        out[n - 1 - j] = even[j] - u;
        out[h - 1 - j] = even[h - 1 - j] + v;
        out[h + j] = even[h - 1 - j] - v;
    }
    return out;
}

template <class T>
void check_power_of_two_kernel(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct3<T>(n);
    testing::check_frame(*kernel, n, 0);
    testing::check_against_plain(*kernel, 40, plain_split_radix<T>);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto x = random_values<T>(n, seed);
        const auto expected = reference::unscaled<T>(TransformType::Dct3, x);
        EXPECT_LT(reference::relative_rms_error<T>(transformed(*kernel, x), expected), sizeof(T) == 8 ? 2e-15 : 1e-6);
    }
    // Unit impulses: x0 gives 1/2 everywhere, exactly; x_j gives cos(pi j (2k+1) / (2N)).
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<T> impulse(n, T(0));
        impulse[j] = T(1);
        const auto y = transformed(*kernel, impulse);
        for (std::size_t k = 0; k < n; ++k) {
            if (j == 0) {
                EXPECT_EQ(y[k], T(0.5)) << k;
            } else {
                EXPECT_NEAR(y[k], double(reference::cos_pi_ratio(j * (2 * k + 1), 2 * n)),
                            sizeof(T) == 8 ? 4e-16 : 2e-7)
                    << "impulse " << j << ", X" << k;
            }
        }
    }
}

TEST(Dct3KernelPowerOfTwo, AllLengths) {
    for (std::size_t n : kLengths) {
        check_power_of_two_kernel<double>(n);
        check_power_of_two_kernel<float>(n);
    }
}

TEST(Dct3KernelPowerOfTwo, SmallestKernelsExactly) {
    const double r = 0.7071067811865476;
    EXPECT_EQ(transformed(*cached_dct3<double>(2), {1.0, 0.0}), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(transformed(*cached_dct3<double>(2), {0.0, 1.0}), (std::vector<double>{r, -r}));
    EXPECT_EQ(transformed(*cached_dct3<double>(4), {0.0, 0.0, 1.0, 0.0}), (std::vector<double>{r, -r, -r, r}));
    EXPECT_EQ(transformed(*cached_dct3<float>(4), {0.0f, 0.0f, 1.0f, 0.0f}),
              (std::vector<float>{0.70710677f, -0.70710677f, -0.70710677f, 0.70710677f}));
}

// The odd parts double x1 and x[N-1] before the quarter transforms halve them
// again: a value above half the largest finite one overflows there, from
// N = 8 on; the 4-point kernel doubles nothing.
template <class T>
void check_doubling_overflows() {
    const T big = std::ldexp(T(1), std::numeric_limits<T>::max_exponent - 1);
    for (std::size_t n : kLengths) {
        if (n < 4) continue;
        for (std::size_t position : {std::size_t{1}, n - 1}) {
            std::vector<T> x(n, T(0));
            x[position] = big;
            const auto y = transformed(*cached_dct3<T>(n), x);
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_EQ(std::isinf(y[k]), n >= 8) << "N = " << n << ", x" << position << ", X" << k;
        }
    }
}

TEST(Dct3KernelPowerOfTwo, DoublingsOverflow) {
    check_doubling_overflows<double>();
    check_doubling_overflows<float>();
}

// The rotation pairs of an N-point step: pi (2j+1) / (2N), j < N/4.
template <class T>
std::vector<T> rotations(std::size_t n) {
    std::vector<T> all;
    for (std::size_t j = 0; j < n / 4; ++j) {
        const auto p = rounded_pair<T>(2 * j + 1, 2 * n);
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

template <class Kernel>
std::vector<typename Kernel::value_type> state_of(std::size_t n) {
    const auto handle = cached_dct3<typename Kernel::value_type>(n);
    const auto& state = dynamic_cast<const Kernel&>(*handle).table();
    return {state.begin(), state.end()};
}

template <class T>
void check_tables() {
    const auto s4 = rounded_pair<T>(1, 8);
    const auto s8 = concat<T>({rounded_pair<T>(1, 16), rounded_pair<T>(3, 16), s4});
    const auto s16 = concat<T>({rotations<T>(16), s4, s4, s8});
    testing::expect_same_bits(state_of<Dct3Kernel4<T>>(4), s4);
    testing::expect_same_bits(state_of<Dct3Kernel8<T>>(8), s8);
    testing::expect_same_bits(state_of<Dct3Kernel16<T>>(16), s16);
    testing::expect_same_bits(state_of<Dct3Kernel32<T>>(32), concat<T>({rotations<T>(32), s8, s16}));
    testing::expect_same_bits(state_of<Dct3Kernel64<T>>(64), concat<T>({rotations<T>(64), s16}));
    EXPECT_EQ(state_of<Dct3Kernel2<T>>(2).size(), 0u);
    std::array<T, 18> filled;
    fill_dct3_kernel16_twiddles<T>(filled);
    testing::expect_same_bits(std::vector<T>(filled.begin(), filled.end()), s16);
}

TEST(Dct3KernelPowerOfTwo, Tables) {
    check_tables<double>();
    check_tables<float>();
    // Listed values of the single-precision 64-point table.
    const auto s64 = state_of<Dct3Kernel64<float>>(64);
    EXPECT_EQ(s64[0], 0.9996988f);
    EXPECT_EQ(s64[1], 0.024541229f);
    EXPECT_EQ(s64[30], 0.7242471f);
    EXPECT_EQ(s64[31], 0.68954057f);
}

template <class T>
void check_stage_holds_the_cached_kernel() {
    const auto stage = cached_dct3<T>(64);
    const auto& held = dynamic_cast<const Dct3Kernel64<T>&>(*stage).half_kernel();
    EXPECT_EQ(static_cast<const void*>(held.get()), static_cast<const void*>(cached_dct3<T>(32).get()));
    EXPECT_EQ(stage.get(), cached_dct3<T>(64).get());
}

TEST(Dct3KernelPowerOfTwo, StageHoldsTheCachedKernel) {
    check_stage_holds_the_cached_kernel<double>();
    check_stage_holds_the_cached_kernel<float>();
}

// In a fresh process: the first request of the 64-point stage builds the
// 32-point entry it holds.
TEST(Dct3KernelPowerOfTwo, FirstStageRequestBuildsTheHeldEntry) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = cache_entry<Dct3Kernel32<double>>().is_built();
            const auto kernel = cached_dct3_kernel<double>(64);
            const bool after = cache_entry<Dct3Kernel32<double>>().is_built();
            std::exit(!before && after && kernel && *kernel ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace velta
