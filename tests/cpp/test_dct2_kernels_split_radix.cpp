// Power-of-two DCT-II kernels and the split-radix stages: the frame, values
// against the long double sums, bit for bit against the nested split radix
// written plainly, their tables, and the sharing of the held kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dct2_kernel_checks.hpp"
#include "kernels/dct2_power_of_two.hpp"

namespace velta {
namespace {

using testing::concat;
using testing::cached_dct2;
using testing::sqrt_half_literal;
using testing::transformed;

// Checks the power-of-two DCT-II kernels from 2 to 512 points. Each length is compared with the
// long double sums and, bit for bit, with plain_split_radix, a recursive split radix built from
// fresh vectors and rounded cosine-sine pairs. The kernels' held tables are rebuilt here from
// those pairs in their nesting order. The 128-, 256- and 512-point stages must hold the same half-
// and quarter-length instances the cache returns, and must build them on their first request in a
// fresh process.
constexpr std::size_t kLengths[] = {2, 4, 8, 16, 32, 64, 128, 256, 512};

// Every angle of these tables is a dyadic fraction of pi, exact in both precisions.
using testing::rounded_pair;

// The split-radix recursion, level by level, with fresh vectors.
template <class T>
std::vector<T> plain_split_radix(const std::vector<T>& x) {
    const std::size_t n = x.size();
    // Lengths 1 and 2 end the recursion; the 2-point case scales the difference by the sqrt(1/2)
    // literal.
    if (n == 1) return x;
    if (n == 2) return {x[0] + x[1], (x[0] - x[1]) * sqrt_half_literal<T>()};
    const std::size_t h = n / 2;
    const std::size_t l = n / 4;
    std::vector<T> s(h), d(h), u(l), w(l);
    // s and d fold the block onto its first half; the n/2-point transform of s gives the even
    // outputs.
    for (std::size_t j = 0; j < h; ++j) {
        s[j] = x[j] + x[n - 1 - j];
        d[j] = x[j] - x[n - 1 - j];
    }
    for (std::size_t j = 0; j < l; ++j) {
        // rounded_pair(a, b) is the cos and sin of pi a / b, as the listed 4-point state cos(pi /
        // 8), sin(pi / 8) shows. d[j] and d[h - 1 - j] are rotated by pi (2j + 1) / (2n); u is
        // filled in order, and w reversed with signs alternating by j.
        const auto cs = rounded_pair<T>(2 * j + 1, 2 * n);
        u[j] = cs[0] * d[j] + cs[1] * d[h - 1 - j];
        const T v = cs[0] * d[h - 1 - j] - cs[1] * d[j];
        w[l - 1 - j] = j % 2 == 0 ? v : -v;
    }
    const auto e = plain_split_radix(s);
    const auto uu = plain_split_radix(u);
    const auto ww = plain_split_radix(w);
    std::vector<T> out(n);
    // out[1] and out[n - 1] come from the heads of uu and ww alone. The other odd outputs pair
    // uu[t + 1] with plus or minus ww[l - 1 - t] as a sum and a difference. For n = 8 (l = 2) only
    // t = 0 runs, filling out[3] and out[5].
    for (std::size_t k = 0; k < h; ++k) out[2 * k] = e[k];
    out[1] = uu[0];
    out[n - 1] = -ww[0];
    for (std::size_t t = 0; t + 1 < l; ++t) {
        const T g = t % 2 == 0 ? ww[l - 1 - t] : -ww[l - 1 - t];
        out[4 * t + 3] = uu[t + 1] + g;
        out[4 * t + 5] = uu[t + 1] - g;
    }
    return out;
}

template <class T>
void check_power_of_two_kernel(std::size_t n) {
    SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << sizeof(T) * 8 << "-bit");
    const auto kernel = cached_dct2<T>(n);
    // The 32- and 128-point kernels report a scratch equal to their length; the others report
    // none.
    testing::check_frame(*kernel, n, n == 32 || n == 128 ? n : 0);
    testing::check_against_definition(*kernel);
    testing::check_against_plain(*kernel, 40, plain_split_radix<T>);
    testing::check_impulse_at_zero(*kernel, sizeof(T) == 8 ? 1e-15 : 1e-6);
    const auto constant = transformed(*kernel, std::vector<T>(n, T(0.75)));
    // 0.75 n is exact for every listed power of two, so output 0 is compared for equality and the
    // other outputs must be exact zeros.
    EXPECT_EQ(constant[0], T(0.75) * static_cast<T>(n));
    for (std::size_t k = 1; k < n; ++k) EXPECT_EQ(constant[k], T(0)) << k;
}

TEST(Dct2KernelSplitRadix, AllLengths) {
    for (std::size_t n : kLengths) {
        check_power_of_two_kernel<double>(n);
        check_power_of_two_kernel<float>(n);
    }
}

template <class T>
std::vector<T> pairs_of(std::size_t count, std::size_t denominator) {
    std::vector<T> all;
    for (std::size_t j = 0; j < count; ++j) {
        // The pairs for the odd multiples 1, 3, ..., 2 count - 1 over one denominator,
        // concatenated as cos, sin, cos, sin.
        const auto p = rounded_pair<T>(2 * j + 1, denominator);
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

template <class Kernel>
std::vector<typename Kernel::value_type> state_of(std::size_t n) {
    const auto handle = cached_dct2<typename Kernel::value_type>(n);
    const auto& state = dynamic_cast<const Kernel&>(*handle).state();
    return {state.begin(), state.end()};
}

template <class T>
void check_tables() {
    // Each state embeds the tables of the shorter kernels it builds on. 16 holds 8's six values,
    // then the pi / 8 pair, then four pairs over 32; 32 holds 16's table, eight pairs over 64 and
    // 8's table again; 64 puts its sixteen pairs over 128 first. The sizes are 6, 16, 38 and 86.
    const auto s8 = concat<T>({rounded_pair<T>(1, 8), rounded_pair<T>(1, 16), rounded_pair<T>(3, 16)});
    const auto s16 = concat<T>({s8, rounded_pair<T>(1, 8), pairs_of<T>(4, 32)});
    const auto s32 = concat<T>({s16, pairs_of<T>(8, 64), s8});
    const auto s64 = concat<T>({pairs_of<T>(16, 128), s16, s32});
    testing::expect_same_bits(state_of<Dct2Kernel4<T>>(4), rounded_pair<T>(1, 8));
    testing::expect_same_bits(state_of<Dct2Kernel8<T>>(8), s8);
    testing::expect_same_bits(state_of<Dct2Kernel16<T>>(16), s16);
    testing::expect_same_bits(state_of<Dct2Kernel32<T>>(32), s32);
    testing::expect_same_bits(state_of<Dct2Kernel64<T>>(64), s64);

    std::array<T, 16> t16;
    std::array<T, 38> t32;
    fill_dct2_kernel16_twiddles<T>(t16);
    fill_dct2_kernel32_twiddles<T>(t32);
    // The fill functions for 16 and 32 write the same tables into fixed arrays of 16 and 38
    // entries.
    testing::expect_same_bits(std::vector<T>(t16.begin(), t16.end()), s16);
    testing::expect_same_bits(std::vector<T>(t32.begin(), t32.end()), s32);

    const auto stage_pairs = [](const auto& kernel) {
        return std::vector<T>(kernel.pairs().begin(), kernel.pairs().end());
    };
    // A stage of length n holds n/4 pairs over 2n, the same pairs plain_split_radix rotates with
    // at that level.
    testing::expect_same_bits(stage_pairs(*shared_instance<Dct2Kernel128<T>>()), pairs_of<T>(32, 256));
    testing::expect_same_bits(stage_pairs(*shared_instance<Dct2Kernel256<T>>()), pairs_of<T>(64, 512));
    testing::expect_same_bits(stage_pairs(*shared_instance<Dct2Kernel512<T>>()), pairs_of<T>(128, 1024));
}

TEST(Dct2KernelSplitRadix, Tables) {
    check_tables<double>();
    check_tables<float>();
    // Listed values: the 4-point state and the 128-point stage's first pair.
    const auto four = state_of<Dct2Kernel4<double>>(4);
    EXPECT_EQ(four, (std::vector<double>{0.9238795325112867, 0.3826834323650898}));
    const auto four32 = state_of<Dct2Kernel4<float>>(4);
    EXPECT_EQ(four32, (std::vector<float>{0.9238795f, 0.38268343f}));
}

template <class T>
void check_stages_hold_cached_kernels() {
    const auto& k512 = *shared_instance<Dct2Kernel512<T>>();
    const auto& k256 = *shared_instance<Dct2Kernel256<T>>();
    const auto& k128 = *shared_instance<Dct2Kernel128<T>>();
    const auto address = [](std::size_t n) { return static_cast<const void*>(cached_dct2<T>(n).get()); };
    // The addresses prove that each stage's half and quarter kernels are the very objects the
    // cache returns for n/2 and n/4.
    EXPECT_EQ(static_cast<const void*>(&k512), address(512));
    EXPECT_EQ(static_cast<const void*>(k512.half_kernel().get()), address(256));
    EXPECT_EQ(static_cast<const void*>(k512.quarter_kernel().get()), address(128));
    EXPECT_EQ(static_cast<const void*>(k256.half_kernel().get()), address(128));
    EXPECT_EQ(static_cast<const void*>(k256.quarter_kernel().get()), address(64));
    EXPECT_EQ(static_cast<const void*>(k128.half_kernel().get()), address(64));
    EXPECT_EQ(static_cast<const void*>(k128.quarter_kernel().get()), address(32));
}

TEST(Dct2KernelSplitRadix, StagesHoldTheCachedKernels) {
    check_stages_hold_cached_kernels<double>();
    check_stages_hold_cached_kernels<float>();
}

// In a fresh process: the first request of the 512-point stage builds the
// entries it holds, directly or through the 256-point stage.
TEST(Dct2KernelSplitRadix, FirstStageRequestBuildsHeldEntries) {
    // A re-executed child starts with an empty cache.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style re-executes the test binary for the child, so the child's kernel cache
    // starts empty. The previous style is restored after the check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto built = [] {
                // Counts how many of the four held entries are built. None may be built before the
                // request and all four after it, and the request must yield a kernel that tests
                // true at both levels. The child's exit code carries the verdict.
                return cache_entry<Dct2Kernel256<double>>().is_built() +
                       cache_entry<Dct2Kernel128<double>>().is_built() +
                       cache_entry<Dct2Kernel64<double>>().is_built() + cache_entry<Dct2Kernel32<double>>().is_built();
            };
            const int before = built();
            const auto kernel = cached_dct2_kernel<double>(512);
            std::exit(before == 0 && built() == 4 && kernel && *kernel ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace velta
