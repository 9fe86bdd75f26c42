/*
 * Unit tests of SpectrumMultiplier, which moves between real samples and complex FFT bins through
 * a twiddle table. spectrum_to_real and its reversed form take a real FFT's half spectrum and
 * write each output as the real part of a bin times its twiddle. real_to_spectrum and its reversed
 * form go the other way and halve each product. The examples compare bit for bit against
 * hand-written products, one test ties spectrum_to_real to the reference DCT-II, and others pin
 * the span checks and how acquired instances are shared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <thread>
#include <vector>

#include "error.hpp"
#include "reference.hpp"
#include "spectrum_mul.hpp"

namespace {

using velta::Complex;
using velta::SpectrumMultiplier;

// w[k] = e^(-i pi k/(2N)), the table every FFT-based executor passes.
template <class T>
std::vector<Complex<T>> quarter_twiddles(std::size_t n) {
    std::vector<Complex<T>> w(n);
    // For n = 4, w[0] is exactly 1 and w[1] = cos(pi/8) - i sin(pi/8).
    for (std::size_t k = 0; k < n; ++k)
        w[k] = {static_cast<T>(velta::reference::cos_pi_ratio(k, 2 * n)),
                static_cast<T>(-velta::reference::sin_pi_ratio(k, 2 * n))};
    return w;
}

TEST(SpectrumMultiplier, SpectrumToRealExamples) {
    const SpectrumMultiplier<double> multiplier;
    const auto w = quarter_twiddles<double>(4);
    // N = 4 takes N/2 + 1 = 3 bins. y[k] = Re(w[k] X[k]) below N/2, and above it the conjugate of
    // X[N-k] is used, so y[3] uses conj(X[1]) = -i and gives w[3].im.
    const std::vector<Complex<double>> x{{1, 0}, {0, 1}, {1, 0}};
    std::vector<double> y(4);
    multiplier.spectrum_to_real(x, w, y);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], -w[1].im);
    EXPECT_EQ(y[2], w[2].re);
    EXPECT_EQ(y[3], w[3].im);
    // With X[1] = i, y[1] = -w[1].im, which must equal sin(pi/8).
    EXPECT_NEAR(y[1], std::sin(std::numbers::pi / 8), 1e-16);
    EXPECT_NEAR(y[3], -std::sin(3 * std::numbers::pi / 8), 1e-16);

    // N = 1 reads X[0] only; N = 2 uses the half bin X[1] with w[1].
    std::vector<double> one(1);
    // The lone bin's imaginary part 7 does not reach the output.
    const std::vector<Complex<double>> single{{3, 7}};
    multiplier.spectrum_to_real(single, quarter_twiddles<double>(1), one);
    EXPECT_EQ(one[0], 3.0);
    const auto w2 = quarter_twiddles<double>(2);
    const std::vector<Complex<double>> pair{{2, 5}, {3, 4}};
    std::vector<double> two(2);
    multiplier.spectrum_to_real(pair, w2, two);
    EXPECT_EQ(two[0], w2[0].re * 2);
    // The half bin enters as its conjugate: Re(w[1] (3 - 4i)) = 3 w.re + 4 w.im.
    EXPECT_EQ(two[1], w2[1].re * 3 + w2[1].im * 4);
}

TEST(SpectrumMultiplier, SpectrumToRealIsTheDct2OfARealFftSpectrum) {
    // The bins of the reordered input v (evens rising, odds falling) turned by
    // w give the DCT-II; the bins here come from a long double DFT.
    constexpr std::size_t n = 7;
    const std::vector<double> x{0.5, -1.25, 2.0, 0.75, -0.5, 1.5, -2.25};
    std::vector<double> v(n);
    // For n = 7 this gives v = x0, x2, x4, x6, x5, x3, x1.
    for (std::size_t j = 0; 2 * j < n; ++j) v[j] = x[2 * j];
    for (std::size_t j = 0; 2 * j + 1 < n; ++j) v[n - 1 - j] = x[2 * j + 1];
    // Only n/2 + 1 = 4 bins are formed, since a real input's other bins are their conjugates.
    std::vector<Complex<double>> bins(n / 2 + 1);
    for (std::size_t k = 0; k < bins.size(); ++k) {
        long double re = 0, im = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // cos_pi_ratio(2jk, n) gives the forward DFT angle 2 pi jk/n. The sum is kept in long
            // double so the bins stay well inside the 1e-15 bound.
            re += v[j] * velta::reference::cos_pi_ratio(2 * j * k, n);
            im -= v[j] * velta::reference::sin_pi_ratio(2 * j * k, n);
        }
        bins[k] = {static_cast<double>(re), static_cast<double>(im)};
    }
    std::vector<double> y(n);
    SpectrumMultiplier<double>{}.spectrum_to_real(bins, quarter_twiddles<double>(n), y);
    const auto expected = velta::reference::dct2<double>(x);
    EXPECT_LT(velta::reference::relative_rms_error<double>(y, expected), 1e-15);
}

// Each bad call must throw AssertionFailure with exactly this text. For length 4 the twiddles need
// 4 entries and the input half = 3 bins, so 3 twiddles fail and 2 bins fail.
TEST(SpectrumMultiplier, SpectrumToRealChecksItsSpans) {
    const SpectrumMultiplier<float> multiplier;
    std::vector<float> y(4, 9.0f);
    const auto w = quarter_twiddles<float>(4);
    const std::vector<Complex<float>> bins(3);
    auto expect_failure = [&](std::span<const Complex<float>> x, std::span<const Complex<float>> t,
                              const char* text) {
        try {
            multiplier.spectrum_to_real(x, t, y);
            ADD_FAILURE() << "expected: " << text;
        } catch (const velta::AssertionFailure& failure) {
            EXPECT_STREQ(failure.what(), text);
        }
    };
    expect_failure(bins, std::span(w).first(3), "assertion failed: twiddles.len() >= len");
    expect_failure({}, w, "assertion failed: !complex_input.is_empty()");
    expect_failure(std::span(bins).first(2), w, "assertion failed: complex_input.len() >= half");
    EXPECT_EQ(y, std::vector<float>(4, 9.0f)) << "nothing is written before the checks";
}

TEST(SpectrumMultiplier, ReversedWritesFromTheLastOutput) {
    const SpectrumMultiplier<double> multiplier;
    const std::vector<Complex<double>> x{{1, 2}, {3, 4}, {5, 6}};
    const std::vector<Complex<double>> w{{0.5, 0.25}, {2, -1}, {-1, 3}};
    std::vector<double> y(3);
    // Output k counted from the end gets x[k].re w[k].re - x[k].im w[k].im, so y[2] comes from
    // x[0] and y[0] from x[2].
    multiplier.spectrum_to_real_reversed(x, w, y);
    EXPECT_EQ(y[2], 1 * 0.5 - 2 * 0.25);
    EXPECT_EQ(y[1], 3 * 2 - 4 * -1);
    EXPECT_EQ(y[0], 5 * -1 - 6 * 3);

    std::vector<double> untouched{7, 8};
    // Unlike spectrum_to_real, an empty input or twiddle span throws nothing and writes nothing,
    // and an empty output is accepted.
    multiplier.spectrum_to_real_reversed({}, w, untouched);
    multiplier.spectrum_to_real_reversed(x, {}, untouched);
    EXPECT_EQ(untouched, (std::vector<double>{7, 8}));
    multiplier.spectrum_to_real_reversed(x, w, std::span<double>{});
}

TEST(SpectrumMultiplier, RealToSpectrumExamples) {
    const SpectrumMultiplier<double> multiplier;
    const double a = 1.5, b = -2.0, c = 0.75;
    const std::vector<double> x{a, b, c};
    const std::vector<Complex<double>> w{{1, 0}, {0.6, -0.8}, {-0.28, 0.96}};
    std::vector<Complex<double>> z(3);
    // For N = 3, z[0] = x[0]/2 and z[k] = (x[k] + i x[N-k]) w[k] / 2 for k >= 1. The product is
    // formed first and halved after, as the exact expectations require.
    multiplier.real_to_spectrum(x, w, z);
    EXPECT_EQ(z[0], (Complex<double>{a / 2, 0}));
    EXPECT_EQ(z[1], (Complex<double>{(b * 0.6 - c * -0.8) * 0.5, (b * -0.8 + c * 0.6) * 0.5}));
    EXPECT_EQ(z[2], (Complex<double>{(c * -0.28 - b * 0.96) * 0.5, (c * 0.96 + b * -0.28) * 0.5}));

    // The reversed form reads x back to front as c, b, a, so z[0] = c/2 and z[1] pairs b with a.
    multiplier.reversed_real_to_spectrum(x, w, z);
    EXPECT_EQ(z[0], (Complex<double>{c / 2, 0}));
    EXPECT_EQ(z[1], (Complex<double>{(b * 0.6 - a * -0.8) * 0.5, (b * -0.8 + a * 0.6) * 0.5}));
    EXPECT_EQ(z[2], (Complex<double>{(a * -0.28 - b * 0.96) * 0.5, (a * 0.96 + b * -0.28) * 0.5}));

    // A single sample writes only Z[0].
    const std::vector<float> single{3.0f};
    std::vector<Complex<float>> out(2, {9.0f, 9.0f});
    const std::vector<Complex<float>> wf{{1, 0}, {0, -1}};
    // out[1] keeps its 9s, so a single sample writes only Z[0] = 3/2, in both orders.
    SpectrumMultiplier<float>{}.real_to_spectrum(single, wf, out);
    EXPECT_EQ(out[0], (Complex<float>{1.5f, 0.0f}));
    EXPECT_EQ(out[1], (Complex<float>{9.0f, 9.0f}));
    SpectrumMultiplier<float>{}.reversed_real_to_spectrum(single, wf, out);
    EXPECT_EQ(out[0], (Complex<float>{1.5f, 0.0f}));
    EXPECT_EQ(out[1], (Complex<float>{9.0f, 9.0f}));
}

TEST(SpectrumMultiplier, RealToSpectrumRefusesEmptySpans) {
    const SpectrumMultiplier<double> multiplier;
    const std::vector<double> x{1.0};
    const std::vector<Complex<double>> w{{1, 0}};
    std::vector<Complex<double>> z(1);
    // An empty input or output span throws in both forms.
    EXPECT_THROW(multiplier.real_to_spectrum({}, w, z), velta::AssertionFailure);
    EXPECT_THROW(multiplier.real_to_spectrum(x, w, {}), velta::AssertionFailure);
    EXPECT_THROW(multiplier.reversed_real_to_spectrum({}, w, z), velta::AssertionFailure);
    EXPECT_THROW(multiplier.reversed_real_to_spectrum(x, w, {}), velta::AssertionFailure);
}

TEST(SpectrumMultiplier, SinglePrecisionInstanceIsSharedAcrossThreads) {
    // first stays alive while the four threads acquire, and each handle must point at the same
    // float instance.
    const auto first = velta::acquire_spectrum_multiplier<float>();
    std::vector<velta::SpectrumMultiplierHandle<float>> seen(4);
    std::vector<std::thread> threads;
    for (auto& handle : seen) threads.emplace_back([&handle] { handle = velta::acquire_spectrum_multiplier<float>(); });
    for (auto& thread : threads) thread.join();
    for (const auto& handle : seen) EXPECT_EQ(handle.get(), first.get());
    // Both double handles live until the end of the full expression, so different addresses mean
    // two distinct instances at once.
    EXPECT_NE(velta::acquire_spectrum_multiplier<double>().get(), velta::acquire_spectrum_multiplier<double>().get());
}

}  // namespace
