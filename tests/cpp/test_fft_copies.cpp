// The wide (AVX2) and baseline copies of the engine's vector loops must give
// the same bits: a plan's results may not depend on the processor it runs on.
// Both copies run here side by side on the same data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "fft/butterflies.hpp"
#include "fft/dispatch.hpp"
#include "fft/mixed_radix.hpp"
#include "fft/odd_real_fft.hpp"
#include "fft/pass.hpp"
#include "fft_reference.hpp"

namespace {

using velta::Complex;
using velta::fft_reference::random_complex;
using velta::fft_reference::random_real;
namespace fft = velta::fft;

bool wide_copy_runs_here() {
    if constexpr (!fft::wide_copy_built) return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

template <class X>
bool same_bits(const std::vector<X>& a, const std::vector<X>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(X)) == 0;
}

template <class T>
class FftCopies : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wide_copy_runs_here()) GTEST_SKIP() << "the wide copy does not run on this processor";
    }
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FftCopies, Precisions);

// Every butterfly over geometries that take each lane width of each copy:
// ido = 1 (legs gathered across blocks) and ido > 1 (twiddled legs), loops
// divisible by two wide vectors with legs sharing cache sets, by one narrow
// vector only, and by none.
TYPED_TEST(FftCopies, PassesAgreeBitForBit) {
    using T = TypeParam;
    struct Geometry {
        std::size_t ido;
        std::size_t l1;
    };
    const Geometry geometries[] = {{1, 517}, {1, 6}, {1, 3}, {16, 64}, {12, 5}, {3, 7}};
    // Room for the cosines and then the sines of the largest generic radix.
    constexpr std::size_t table = (fft::largest_butterfly_radix / 2) * (fft::largest_butterfly_radix / 2);
    const auto constants = random_real<T>(2 * table, 7);
    auto compare = [&](const auto& butterfly, std::size_t p) {
        for (const Geometry& g : geometries) {
            const std::size_t n = p * g.l1 * g.ido;
            constexpr std::size_t group = fft::twiddle_group<T>;
            const auto input = random_complex<T>(n, n + p);
            const auto twiddles = random_complex<T>((g.ido / group + 1) * 2 * (p - 1) * group, p);
            std::vector<Complex<T>> wide(n);
            std::vector<Complex<T>> baseline(n);
            fft::run_pass(butterfly, fft::Pass<T>{g.ido, g.l1, input.data(), wide.data(), twiddles.data()}, true);
            fft::run_pass(butterfly, fft::Pass<T>{g.ido, g.l1, input.data(), baseline.data(), twiddles.data()}, false);
            EXPECT_TRUE(same_bits(wide, baseline)) << "radix " << p << ", ido " << g.ido << ", l1 " << g.l1;
        }
    };
    std::vector<Complex<T>> pairs;
    auto odd = [&]<std::size_t P>() {
        fft::OddRadix<T, P> butterfly;
        if constexpr (fft::OddRadix<T, P>::holds_constants) {
            std::copy_n(constants.begin(), butterfly.cosines.size(), butterfly.cosines.begin());
            std::copy_n(constants.begin() + table, butterfly.sines.size(), butterfly.sines.begin());
        } else {
            butterfly.cosines = constants.data();
            butterfly.sines = constants.data() + table;
            pairs.clear();
            for (std::size_t k = 0; k < fft::OddRadix<T, P>::half * fft::OddRadix<T, P>::half; ++k)
                pairs.insert(pairs.end(), {{butterfly.cosines[k], butterfly.cosines[k]},
                                           {butterfly.sines[k], butterfly.sines[k]}});
            butterfly.coefficient_pairs = pairs.data();
        }
        compare(butterfly, P);
    };
    compare(fft::Radix2{}, 2);
    compare(fft::Radix4{}, 4);
    compare(fft::Radix8<T>{constants[0]}, 8);
    odd.template operator()<3>();
    odd.template operator()<5>();
    odd.template operator()<7>();
    odd.template operator()<11>();
    odd.template operator()<13>();
    odd.template operator()<17>();
    fft::OddRadix<T, 3> three;
    three.cosines = {constants[0]};
    three.sines = {constants[table]};
    compare(fft::Radix12<T>{three}, 12);
    for (std::size_t p : {19, 31})
        compare(fft::GenericOddRadix<T, fft::largest_butterfly_radix>{p, constants.data(), constants.data() + table}, p);
}

// Odd real transforms whose real pass runs at every width and with a scalar
// tail, small primes, whose bins run along vectors (17: two wide vectors
// in double, one in single; 29, 31, 83 and 127 in single: a part of the last
// one past the bins), and splits whose first pass runs the DFT of its factor
// over the columns (71 x 73 and 101 x 101, an odd last column).
TYPED_TEST(FftCopies, OddRealTransformsAgreeBitForBit) {
    using T = TypeParam;
    for (std::size_t n : {9, 15, 45, 255, 625, 4095, 3 * 4099, 3, 17, 29, 31, 83, 127, 71 * 73, 101 * 101}) {
        auto wide = fft::OddRealFft<T>::create(n, true);
        auto baseline = fft::OddRealFft<T>::create(n, false);
        ASSERT_TRUE(wide && baseline) << n;
        const auto input = random_real<T>(n, n);
        std::vector<Complex<T>> scratch(std::max((*wide)->scratch_length(), (*baseline)->scratch_length()));
        std::vector<Complex<T>> wide_bins(n / 2 + 1);
        std::vector<Complex<T>> baseline_bins(n / 2 + 1);
        (*wide)->run(input.data(), wide_bins.data(), scratch.data());
        (*baseline)->run(input.data(), baseline_bins.data(), scratch.data());
        EXPECT_TRUE(same_bits(wide_bins, baseline_bins)) << "n = " << n;
    }
}

}  // namespace
