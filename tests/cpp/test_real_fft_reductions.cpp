// The executors that reduce each block to one real-to-complex FFT with no
// twiddles (DCT-I, DST-I and the types V to VIII): values against the long
// double sums, the scratch they report and check, the N = 1 shortcut, their
// refusals and a failing engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "failing_engine.hpp"
#include "reference.hpp"
#include "test_type2_support.hpp"
#include "type1/dst.hpp"
#include "type1/fft.hpp"
#include "type5/dct_fft.hpp"
#include "type5/dst_fft.hpp"
#include "type6/dct_fft.hpp"
#include "type6/dst_fft.hpp"
#include "type7/dct_fft.hpp"
#include "type7/dst_fft.hpp"
#include "type8/dct_fft.hpp"
#include "type8/dst_fft.hpp"

namespace velta {
namespace {

using testing::sample_input;

// One executor class: its FFT length and scratch as the rows list them, with
// s the engine's complex scratch for that FFT length.
template <class T>
struct Row {
    const char* name;
    TransformType kind;
    Result<ExecutorHandle<T>> (*create)(std::size_t);
    std::size_t (*fft_length)(std::size_t n);
    std::size_t (*scratch)(std::size_t n, std::size_t s);
    bool halves_length_one;
    std::size_t length_one_scratch;
};

template <class T>
std::vector<Row<T>> rows() {
    using K = TransformType;
    return {
        {"DCT-I", K::Dct1, Dct1ViaFft<T>::create, [](std::size_t n) { return 2 * n - 2; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s - 2; }, false, 0},
        {"DST-I", K::Dst1, Dst1ViaFft<T>::create, [](std::size_t n) { return 2 * n + 2; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s + 6; }, false, 0},
        {"DCT-V", K::Dct5, Dct5ViaFft<T>::create, [](std::size_t n) { return n == 1 ? 2 : 2 * n - 1; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s - 1; }, true, 1},
        {"DST-V", K::Dst5, Dst5ViaFft<T>::create, [](std::size_t n) { return 2 * n + 1; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s + 3; }, false, 0},
        {"DCT-VI", K::Dct6, Dct6ViaFft<T>::create, [](std::size_t n) { return 4 * n - 2; },
         [](std::size_t n, std::size_t s) { return 8 * n + 2 * s - 2; }, true, 0},
        {"DST-VI", K::Dst6, Dst6ViaFft<T>::create, [](std::size_t n) { return 2 * n + 1; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s + 3; }, false, 0},
        {"DCT-VII", K::Dct7, Dct7ViaFft<T>::create, [](std::size_t n) { return 4 * n - 2; },
         [](std::size_t n, std::size_t s) { return 8 * n + 2 * s - 2; }, true, 0},
        {"DST-VII", K::Dst7, Dst7ViaFft<T>::create, [](std::size_t n) { return 2 * n + 1; },
         [](std::size_t n, std::size_t s) { return 4 * n + 2 * s + 3; }, false, 0},
        {"DCT-VIII", K::Dct8, Dct8ViaFft<T>::create, [](std::size_t n) { return 8 * n + 4; },
         [](std::size_t n, std::size_t s) { return 16 * n + 2 * s + 10; }, false, 0},
        {"DST-VIII", K::Dst8, Dst8ViaFft<T>::create, [](std::size_t n) { return n == 1 ? 2 : 8 * n - 4; },
         [](std::size_t n, std::size_t s) { return 16 * n + 2 * s - 6; }, true, 1},
    };
}

template <class T>
std::size_t minimum(const Row<T>& row) {
    return row.kind == TransformType::Dct1 ? 2 : 1;
}

template <class T>
ExecutorHandle<T> create(const Row<T>& row, std::size_t n) {
    auto executor = row.create(n);
    EXPECT_TRUE(executor) << row.name << " N=" << n << ": " << executor.error().diagnostic();
    return *executor;
}

template <class T>
class RealFftReductions : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealFftReductions, Precisions);

// Three blocks every way, each against the sums of its own inputs; the FFT
// overwrites its input and scratch on every run, so a block that leaned on
// what the previous one left would show.
TYPED_TEST(RealFftReductions, BlocksMatchTheReferenceEveryWay) {
    using T = TypeParam;
    for (const auto& row : rows<T>()) {
        for (std::size_t n : {1, 2, 3, 4, 5, 7, 8, 10, 16, 17, 31, 64, 100, 101, 255}) {
            if (n < minimum(row)) continue;
            SCOPED_TRACE(std::string(row.name) + " N=" + std::to_string(n));
            testing::check_every_way_against_reference(*create(row, n), row.kind);
        }
    }
}

// The values listed for x = (1, 2, 3), and for N = 4 an impulse at x0 or the
// sines and cosines it picks out.
TYPED_TEST(RealFftReductions, ListedValues) {
    using T = TypeParam;
    const std::map<TransformType, std::vector<double>> three{
        {TransformType::Dct1, {8, -2, 0}},
        {TransformType::Dst1, {4.828427124746, -2, 0.8284271247462}},
        {TransformType::Dct5, {5.5, -1.309016994375, -0.1909830056251}},
        {TransformType::Dst5, {4.033338524184, -2.238334013457, 1.795004510727}},
        {TransformType::Dct6, {4.5, -1.309016994375, 0.1909830056251}},
        {TransformType::Dst6, {4.729234010885, -1.275184775842, 0.7129161645984}},
        {TransformType::Dct8, {3.840242094471, -3.010719732313, 0.829522362158}},
        {TransformType::Dst8, {3.427050983125, -0.07294901687516, 0.5}},
    };
    const double precision = std::is_same_v<T, float> ? 2e-6 : 1e-11;
    const auto all = rows<T>();
    for (const auto& row : all) {
        if (!three.contains(row.kind)) continue;
        SCOPED_TRACE(row.name);
        std::vector<T> x{T(1), T(2), T(3)};
        ASSERT_TRUE(create(row, 3)->execute(x));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(x[k], three.at(row.kind)[k], precision * 8) << k;
    }
    const double pi = std::numbers::pi;
    auto impulse = [](const Row<T>& row) {
        std::vector<T> x{T(1), T(0), T(0), T(0)};
        EXPECT_TRUE(create(row, 4)->execute(x));
        return x;
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(impulse(all[0])[k], 1, precision) << "DCT-I " << k;
        EXPECT_NEAR(impulse(all[2])[k], 0.5, precision) << "DCT-V " << k;
        EXPECT_NEAR(impulse(all[4])[k], std::cos(pi * k / 7), precision) << "DCT-VI " << k;
        EXPECT_NEAR(impulse(all[9])[k], std::sin(pi * (2 * k + 1) / 14), precision) << "DST-VIII " << k;
    }
    std::vector<T> five{T(1), T(2), T(3), T(4), T(5)};
    std::vector<T> dct7 = five;
    ASSERT_TRUE(create(all[6], 5)->execute(dct7));
    const double dct7_values[] = {7.5457594592634, -6.5, 3.1638479979033, -3.2096074571667, 2.5};
    std::vector<T> dst7 = five;
    ASSERT_TRUE(create(all[7], 5)->execute(dst7));
    const double dst7_values[] = {12.217898105638, -1.3177752936554, 0.4405751714491, -0.1909831436325,
                                  0.0765056391795};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(dct7[k], dct7_values[k], precision * 8) << "DCT-VII " << k;
        EXPECT_NEAR(dst7[k], dst7_values[k], precision * 8) << "DST-VII " << k;
    }
}

// scratch_length is the row's formula over the engine's own scratch count;
// one sample less is refused before anything is written, an empty buffer
// included, and the samples beyond scratch_length are never touched.
TYPED_TEST(RealFftReductions, ScratchLengthsAndTheirCheck) {
    using T = TypeParam;
    for (const auto& row : rows<T>()) {
        for (std::size_t n : {1, 2, 3, 6, 13, 64, 100}) {
            if (n < minimum(row) || (n == 1 && row.halves_length_one)) continue;
            SCOPED_TRACE(std::string(row.name) + " N=" + std::to_string(n));
            const auto executor = create(row, n);
            const std::size_t s = (*make_r2c_fft<T>(row.fft_length(n)))->complex_scratch_length();
            const std::size_t required = row.scratch(n, s);
            ASSERT_EQ(executor->scratch_length(), required);
            const std::size_t bins = row.fft_length(n) / 2 + 1;
            EXPECT_EQ(required, row.fft_length(n) + 2 * s + 2 * bins);

            const auto input = sample_input<T>(2 * n, 5);
            std::vector<T> data = input;
            std::vector<T> short_scratch(required - 1, T(7));
            EXPECT_EQ(executor->execute_with_scratch(data, short_scratch).error(),
                      DctError::invalid_scratch_size(required, required - 1));
            std::vector<T> output(2 * n, T(3));
            EXPECT_EQ(executor->execute_out_of_place_with_scratch(input, output, short_scratch).error(),
                      DctError::invalid_scratch_size(required, required - 1));
            std::vector<T> empty;
            EXPECT_EQ(executor->execute_with_scratch(empty, short_scratch).error(),
                      DctError::invalid_scratch_size(required, required - 1));
            EXPECT_EQ(data, input);
            EXPECT_EQ(output, std::vector<T>(2 * n, T(3)));
            EXPECT_EQ(short_scratch, std::vector<T>(required - 1, T(7)));

            std::vector<T> long_scratch(required + 5, T(9));
            ASSERT_TRUE(executor->execute_with_scratch(data, long_scratch));
            EXPECT_EQ(std::vector<T>(long_scratch.begin() + required, long_scratch.end()), std::vector<T>(5, T(9)));
            EXPECT_TRUE(executor->execute_with_scratch(empty, long_scratch));
        }
    }
}

// N = 1: the DCT-V, DCT-VI, DCT-VII and DST-VIII halve every sample without
// their FFT, with any scratch; the others run their FFT of 3 or 4 points.
TYPED_TEST(RealFftReductions, LengthOne) {
    using T = TypeParam;
    const T root3_half = static_cast<T>(std::sqrt(3.0) / 2);
    for (const auto& row : rows<T>()) {
        if (minimum(row) > 1) continue;
        SCOPED_TRACE(row.name);
        const auto executor = create(row, 1);
        const std::vector<T> input{T(3), T(-5), T(0.25)};
        if (row.halves_length_one) {
            EXPECT_EQ(executor->scratch_length(), row.length_one_scratch);
            std::vector<T> data = input;
            std::vector<T> no_scratch;
            ASSERT_TRUE(executor->execute_with_scratch(data, no_scratch));
            EXPECT_EQ(data, (std::vector<T>{T(1.5), T(-2.5), T(0.125)}));
            std::vector<T> output(3);
            ASSERT_TRUE(executor->execute_out_of_place_with_scratch(input, output, no_scratch));
            EXPECT_EQ(output, data);
            std::vector<T> allocated = input;
            ASSERT_TRUE(executor->execute(allocated));
            EXPECT_EQ(allocated, data);
            std::vector<T> longer(4, T(1));
            EXPECT_EQ(executor->execute_out_of_place_with_scratch(input, longer, no_scratch).error(),
                      DctError::out_of_place_size_doesnt_match(3, 4));
            EXPECT_EQ(longer, std::vector<T>(4, T(1)));
        } else {
            // DST-I: sin(pi/2); DST-V, DST-VI, DST-VII: sin(2 pi/3), sin(pi/3); DCT-VIII: cos(pi/6).
            const T weight = row.kind == TransformType::Dst1 ? T(1) : root3_half;
            std::vector<T> data = input;
            ASSERT_TRUE(executor->execute(data));
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(data[i], weight * input[i], 4 * std::numeric_limits<T>::epsilon()) << i;
        }
    }
}

TYPED_TEST(RealFftReductions, RefusedLengthsAskForNoPlan) {
    using T = TypeParam;
    testing::ScopedFftSource<T> refusing(&testing::refusing_engine<T>);
    const auto all = rows<T>();
    for (const auto& row : all) {
        SCOPED_TRACE(row.name);
        if (row.kind == TransformType::Dct1) {
            for (std::size_t n : {0, 1}) EXPECT_EQ(row.create(n).error(), DctError::minimum_points(2, "DCT-I"));
        } else {
            EXPECT_EQ(row.create(0).error(), DctError::zero_sized_dct());
        }
        EXPECT_EQ(row.create(8).error(), DctError::cant_create_underlying_fft("the engine refused"));
    }
    // An FFT length or a scratch that does not fit the size type:
    // SizeOverflow(N, multiple of N) before the engine is asked.
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(all[8].create(max / 8 + 1).error(), DctError::size_overflow(max / 8 + 1, 8));  // 8N + 4
    EXPECT_EQ(all[1].create(max / 2).error(), DctError::size_overflow(max / 2, 2));          // 2N + 2
    EXPECT_EQ(all[4].create(max / 4 + 1).error(), DctError::size_overflow(max / 4 + 1, 4));  // 4N - 2
    // The FFT length fits, but y and the spectrum need about twice as much.
    EXPECT_EQ(all[0].create(max / 4 + 2).error(), DctError::size_overflow(max / 4 + 2, 4));
    EXPECT_EQ(all[8].create(max / 8).error(), DctError::size_overflow(max / 8, 16));
    EXPECT_EQ(all[3].create(max / 2).error(), DctError::size_overflow(max / 2, 4));  // L = max, odd
    EXPECT_EQ(all[9].create(max / 16 + 2).error(), DctError::size_overflow(max / 16 + 2, 16));
}

// An engine that cannot run the plan it gave: FftError with its text, the
// block left as it was in place, the output untouched out of place.
TYPED_TEST(RealFftReductions, EngineFailureWhileRunning) {
    using T = TypeParam;
    testing::ScopedFftSource<T> mismatched(&testing::mismatched_engine<T>);
    for (const auto& row : rows<T>()) {
        SCOPED_TRACE(row.name);
        // A length whose FFT is no multiple of the engine's 3 points.
        std::size_t n = 4;
        while (row.fft_length(n) % 3 == 0) ++n;
        const auto executor = create(row, n);
        const DctError expected = DctError::fft_error("Size " + std::to_string(row.fft_length(n)) +
                                                      " is assumed to be multiplier of 3 to execute many DFT, " +
                                                      "but it wasn't");
        const auto input = sample_input<T>(3 * n, 2);
        std::vector<T> data = input;
        EXPECT_EQ(executor->execute(data).error(), expected);
        EXPECT_EQ(data, input);
        std::vector<T> output(3 * n, T(4));
        EXPECT_EQ(executor->execute_out_of_place(input, output).error(), expected);
        EXPECT_EQ(output, std::vector<T>(3 * n, T(4)));
    }
}

}  // namespace
}  // namespace velta
