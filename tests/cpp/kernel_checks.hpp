// Checks and helpers every fixed-length kernel test uses: random blocks, one
// transform, comparisons by value and by bits, the frame's argument checks and
// batch rules, and correctly rounded trigonometric constants.
#pragma once

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "executor.hpp"
#include "fft/dispatch.hpp"

namespace velta::testing {

// Whether this process may run the kernels' wide (AVX2) copy, whatever the
// processor's choice (VELTA_FFT_BASELINE) says.
inline bool wide_copy_runs_here() {
    if constexpr (!fft::wide_copy_built) return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

template <class T>
std::vector<T> random_values(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<T> x(count);
    for (T& v : x) v = static_cast<T>(uniform(engine));
    return x;
}

template <class T>
std::vector<T> transformed(const DctExecutor<T>& kernel, std::vector<T> x) {
    const auto status = kernel.execute(x);
    EXPECT_TRUE(status.has_value()) << status.error().diagnostic();
    return x;
}

// Values equal, +0 and -0 counted equal (the kernels leave the sign of zero open).
template <class T>
void expect_same_values(const std::vector<T>& actual, const std::vector<T>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_EQ(actual[k], expected[k]) << "X" << k;
}

// Bits equal, the sign of zero included (batches and in place against out of place).
template <class T>
void expect_same_bits(const std::vector<T>& actual, const std::vector<T>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_EQ(std::signbit(actual[k]), std::signbit(expected[k])) << "X" << k;
    expect_same_values(actual, expected);
}

// Equal values to `plain` (the scheme written plainly) on three random blocks
// from `first_seed` on.
template <class T, class Plain>
void check_against_plain(const DctExecutor<T>& kernel, unsigned first_seed, Plain plain) {
    for (unsigned seed = first_seed; seed < first_seed + 3; ++seed) {
        const auto x = random_values<T>(kernel.length(), seed);
        expect_same_values(transformed(kernel, x), plain(x));
    }
}

// The frame: reported sizes, checks in their order, nothing written on error,
// empty buffers, scratch ignored, batches and in place equal to single out-of-place calls.
template <class T>
void check_frame(const DctExecutor<T>& kernel, std::size_t n, std::size_t reported_scratch) {
    EXPECT_EQ(kernel.length(), n);
    EXPECT_EQ(kernel.scratch_length(), reported_scratch);

    std::vector<T> empty;
    std::vector<T> no_scratch;
    EXPECT_TRUE(kernel.execute(empty));
    EXPECT_TRUE(kernel.execute_with_scratch(empty, no_scratch));
    EXPECT_TRUE(kernel.execute_out_of_place(empty, empty));
    EXPECT_TRUE(kernel.execute_out_of_place_with_scratch(empty, empty, no_scratch));

    for (std::size_t length : {n - 1, n + 1, 2 * n + 1}) {
        const auto original = random_values<T>(length, 7);
        auto data = original;
        const auto plain = kernel.execute(data);
        ASSERT_FALSE(plain);
        EXPECT_EQ(plain.error(), DctError::invalid_size_multiplier(length, n));
        const auto with_scratch = kernel.execute_with_scratch(data, no_scratch);
        ASSERT_FALSE(with_scratch);
        EXPECT_EQ(with_scratch.error(), DctError::invalid_size_multiplier(length, n));
        expect_same_bits(data, original);
    }

    struct SizeCase {
        std::size_t source, destination;
        DctError error;
    };
    const SizeCase cases[] = {
        {n + 1, n, DctError::invalid_size_multiplier(n + 1, n)},
        {n, n + 1, DctError::invalid_size_multiplier(n + 1, n)},
        {n + 1, 2 * n + 1, DctError::invalid_size_multiplier(n + 1, n)},
        // Equal lengths are not enough: the tail would be left unwritten.
        {n + 1, n + 1, DctError::invalid_size_multiplier(n + 1, n)},
        {2 * n + 1, 2 * n + 1, DctError::invalid_size_multiplier(2 * n + 1, n)},
        {n, 2 * n, DctError::out_of_place_size_doesnt_match(n, 2 * n)},
        {0, n, DctError::out_of_place_size_doesnt_match(0, n)},
        {n, 0, DctError::out_of_place_size_doesnt_match(n, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << c.source << ", destination " << c.destination);
        const auto source = random_values<T>(c.source, 8);
        const auto untouched = random_values<T>(c.destination, 9);
        auto destination = untouched;
        const auto plain = kernel.execute_out_of_place(source, destination);
        ASSERT_FALSE(plain);
        EXPECT_EQ(plain.error(), c.error);
        const auto with_scratch = kernel.execute_out_of_place_with_scratch(source, destination, no_scratch);
        ASSERT_FALSE(with_scratch);
        EXPECT_EQ(with_scratch.error(), c.error);
        expect_same_bits(destination, untouched);
    }

    // Nine blocks in one call, in place and out of place, with and without
    // a scratch (never touched), against nine one-block out-of-place calls:
    // more blocks than the vector lanes of either precision, and a rest, so
    // that a kernel that runs blocks side by side shows the same bits.
    constexpr std::size_t blocks = 9;
    const auto source = random_values<T>(blocks * n, 10);
    std::vector<T> singles(blocks * n);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<T> block(source.begin() + b * n, source.begin() + (b + 1) * n);
        std::vector<T> out(n);
        ASSERT_TRUE(kernel.execute_out_of_place(block, out));
        std::copy(out.begin(), out.end(), singles.begin() + b * n);
    }
    const std::vector<T> filled(n + 3, T(42));
    auto scratch = filled;

    auto in_place = source;
    ASSERT_TRUE(kernel.execute(in_place));
    expect_same_bits(in_place, singles);

    in_place = source;
    ASSERT_TRUE(kernel.execute_with_scratch(in_place, scratch));
    expect_same_bits(in_place, singles);
    in_place = source;
    ASSERT_TRUE(kernel.execute_with_scratch(in_place, no_scratch));
    expect_same_bits(in_place, singles);

    const auto kept = source;
    std::vector<T> out(blocks * n);
    ASSERT_TRUE(kernel.execute_out_of_place(kept, out));
    expect_same_bits(out, singles);
    ASSERT_TRUE(kernel.execute_out_of_place_with_scratch(kept, out, scratch));
    expect_same_bits(out, singles);
    expect_same_bits(kept, source);
    expect_same_bits(scratch, filled);
}

// A correctly rounded value of cos(pi a / n) or sin(pi a / n) in T.
template <class T>
T rounded_trig_pi(bool cosine, long a, long n) {
    mpfr_t angle;
    mpfr_init2(angle, 256);
    mpfr_const_pi(angle, MPFR_RNDN);
    mpfr_mul_si(angle, angle, a, MPFR_RNDN);
    mpfr_div_si(angle, angle, n, MPFR_RNDN);
    if (cosine) {
        mpfr_cos(angle, angle, MPFR_RNDN);
    } else {
        mpfr_sin(angle, angle, MPFR_RNDN);
    }
    T value;
    if constexpr (sizeof(T) == 8) {
        value = mpfr_get_d(angle, MPFR_RNDN);
    } else {
        value = mpfr_get_flt(angle, MPFR_RNDN);
    }
    mpfr_clear(angle);
    return value;
}

// The rounded value of cos(pi a) or sin(pi a) in T, for the argument a as
// it is stored (not the fraction it was rounded from).
template <class T>
T mpfr_trig_pi(bool cosine, T a) {
    mpfr_t in, out;
    mpfr_init2(in, 64);
    mpfr_init2(out, std::numeric_limits<T>::digits);
    mpfr_set_d(in, static_cast<double>(a), MPFR_RNDN);
    if (cosine) {
        mpfr_cospi(out, in, MPFR_RNDN);
    } else {
        mpfr_sinpi(out, in, MPFR_RNDN);
    }
    const T value = std::is_same_v<T, float> ? mpfr_get_flt(out, MPFR_RNDN) : mpfr_get_d(out, MPFR_RNDN);
    mpfr_clear(in);
    mpfr_clear(out);
    return value;
}

// (cos, sin) of pi * numerator / denominator, each correctly rounded.
template <class T>
std::vector<T> rounded_pair(std::size_t numerator, std::size_t denominator) {
    const long a = static_cast<long>(numerator);
    const long d = static_cast<long>(denominator);
    return {rounded_trig_pi<T>(true, a, d), rounded_trig_pi<T>(false, a, d)};
}

// sqrt(1/2) correctly rounded, written out for the plain schemes.
template <class T>
T sqrt_half_literal() {
    if constexpr (sizeof(T) == 8) {
        return 0.7071067811865476;
    } else {
        return 0.70710677f;
    }
}

// The parts one after the other: a kernel's table from its pieces.
template <class T>
std::vector<T> concat(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Stands in for a kernel the cache lacks: of length n, it fails every
// operation, so that the checks which use it fail one by one instead of
// dereferencing an empty handle and ending the whole test binary.
template <class T>
class MissingKernel final : public DctExecutor<T> {
public:
    explicit MissingKernel(std::size_t n) : n_(n) {}
    Status execute(std::span<T>) const override { return missing(); }
    Status execute_with_scratch(std::span<T>, std::span<T>) const override { return missing(); }
    Status execute_out_of_place(std::span<const T>, std::span<T>) const override { return missing(); }
    Status execute_out_of_place_with_scratch(std::span<const T>, std::span<T>, std::span<T>) const override {
        return missing();
    }
    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return 0; }

private:
    Status missing() const { return fail(DctError::fft_error("no kernel of length " + std::to_string(n_))); }
    std::size_t n_;
};

// The kernel a cache lookup found for length n; a test failure and a
// MissingKernel if none.
template <class T>
ExecutorHandle<T> found_kernel(const Result<ExecutorHandle<T>>& kernel, std::size_t n) {
    EXPECT_TRUE(kernel.has_value());
    EXPECT_TRUE(kernel && *kernel != nullptr) << "no kernel of length " << n;
    if (kernel && *kernel) return *kernel;
    return std::make_shared<const MissingKernel<T>>(n);
}

}  // namespace velta::testing
