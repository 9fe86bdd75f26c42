/*
 * Implements the per-block passes of the split-radix DCT-II and DST-II, and the executor factory.
 * fold_split_radix rewrites x into w as N/2 mirrored sums followed by two quarters of
 * twiddle-rotated differences. After the inner half and quarter transforms run on w,
 * combine_split_radix interleaves their spectra into y. The sine form reuses both passes, negating
 * odd inputs on read and reversing output order on write. Each pass runs whole vectors from index
 * 0, then a scalar tail taken two indices at a time so that each call's alternating sign stays
 * fixed.
 */
#include "split_radix.hpp"

#include "assert_equal.hpp"
#include "lanes.hpp"

namespace velta {

template <class T>
Result<SplitRadixFields<T>> build_dct2_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    // Only the error text is specific here; the checks and tables come from
    // build_split_radix_fields.
    return build_split_radix_fields<T>(n, std::move(half), std::move(quarter),
                                       "Invalid DCT was received, quarter size is not multiple of half");
}

template <class T, SplitRadixForm Form>
void fold_split_radix(const SplitRadixFields<T>& fields, const T* x, T* w) {
    const std::size_t n = fields.n;
    const std::size_t half = n / 2;
    const std::size_t quarter = n / 4;
    // The sine form reads (-1)^i x[i].
    auto load = [x](std::size_t i) {
        if constexpr (Form == SplitRadixForm::Sine) return (i & 1) ? -x[i] : x[i];
        return x[i];
    };

    // Step 1 for index i: sums, then rotated differences, negated at odd i in the last block.
    const Complex<T>* twiddles = fields.twiddles.data();
    // For N = 8, i = 0 reads x0, x7, x3 and x4, and writes w0 = x0+x7, w3 = x3+x4, and w4 and w7
    // from x3-x4 and x0-x7; i = 1 fills w1, w2, w5 and w6. Each call reads its four positions
    // before writing them, so w may be x.
    auto fold = [&](std::size_t i, bool negate) __attribute__((always_inline)) {
        const T a = load(i);
        const T b = load(n - 1 - i);
        const T p = load(half - 1 - i);
        const T q = load(half + i);
        const Complex<T> t = twiddles[i];
        const T diff_outer = a - b;
        const T diff_inner = p - q;
        w[i] = a + b;
        w[half - 1 - i] = p + q;
        w[half + i] = diff_inner * t.im + diff_outer * t.re;
        const T r = diff_inner * t.re - diff_outer * t.im;
        w[n - 1 - i] = negate ? -r : r;
    };
    // Lanes first, whole vectors from index 0, so lane j has the parity of j.
    // The sine form negates the odd inputs: the lanes of a and q have the
    // parities of j (and of N/2), those of the reversed b and p the opposite.
    using V = lanes::Vector<T>;
    constexpr std::size_t width = lanes::count<T>;
    const V alternating = lanes::alternating<T>;
    const V half_parity = (half & 1) ? -alternating : alternating;
    std::size_t i = 0;
    // With i + width <= N/4, each of the four loads stays inside its own quarter of x, so one
    // step's writes never reach another step's inputs.
    for (; i + width <= quarter; i += width) {
        V a = lanes::load(x + i);
        V b = lanes::reverse<T>(lanes::load(x + n - i - width));
        V p = lanes::reverse<T>(lanes::load(x + half - i - width));
        V q = lanes::load(x + half + i);
        if constexpr (Form == SplitRadixForm::Sine) {
            a = a * alternating;
            b = b * -alternating;
            p = p * -half_parity;
            q = q * half_parity;
        }
        // The twiddles are read as 2·width interleaved samples: even lanes are the real parts
        // (cosine) and odd lanes the imaginary parts (sine), matching t.re and t.im in fold.
        const T* t = reinterpret_cast<const T*>(twiddles + i);
        const V low = lanes::load(t);
        const V high = lanes::load(t + width);
        const V cosine = lanes::even_lanes<T>(low, high);
        const V sine = lanes::odd_lanes<T>(low, high);
        const V diff_outer = a - b;
        const V diff_inner = p - q;
        lanes::store(w + i, a + b);
        lanes::store(w + half - i - width, lanes::reverse<T>(p + q));
        lanes::store(w + half + i, diff_inner * sine + diff_outer * cosine);
        const V r = diff_inner * cosine - diff_outer * sine;
        // The alternating factor negates the odd lanes, as fold does at odd i, and the reverse
        // puts lane j at N-1-i-j.
        lanes::store(w + n - i - width, lanes::reverse<T>(r * alternating));
    }
    // The rest two indices per step, so each sign is fixed.
    for (; i + 1 < quarter; i += 2) {
        fold(i, false);
        fold(i + 1, true);
    }
    // An odd count leaves one even index, which is not negated.
    if (i < quarter) fold(i, false);
}

template <class T, SplitRadixForm Form>
void combine_split_radix(const SplitRadixFields<T>& fields, const T* w, T* y) {
    const std::size_t n = fields.n;
    const std::size_t half = n / 2;
    const std::size_t quarter = n / 4;
    using V = lanes::Vector<T>;
    constexpr std::size_t width = lanes::count<T>;
    const V alternating = lanes::alternating<T>;
    const T* h = w;
    const T* q1 = w + half;
    const T* q2 = w + half + quarter;
    // The sine form writes output k at N-1-k.
    auto store = [y, n](std::size_t k, T value) {
        if constexpr (Form == SplitRadixForm::Sine) {
            y[n - 1 - k] = value;
        } else {
            y[k] = value;
        }
    };
    // Outputs 0, 1, 2 and N-1 fall outside assemble's groups of four. For N = 8: y0 = h0, y1 =
    // q1[0], y2 = h1; k = 0 gives y3 = q1[1]+q2[1], y4 = h2, y5 = q1[1]-q2[1], y6 = h3; and y7 =
    // -q2[0].
    store(0, h[0]);
    store(1, q1[0]);
    store(2, h[1]);
    // C_k = (-1)^(N/4 + k) Q2[N/4-1-k]: that sign keeps the run right for every
    // multiple of 4, not only powers of two.
    const bool quarter_odd = quarter & 1;
    // k runs to N/4-2, so the groups cover outputs 3 to N-2.
    auto assemble = [&](std::size_t k, bool negate) __attribute__((always_inline)) {
        const T c = negate ? -q2[quarter - 1 - k] : q2[quarter - 1 - k];
        store(4 * k + 3, q1[k + 1] + c);
        store(4 * k + 4, h[2 * k + 2]);
        store(4 * k + 5, q1[k + 1] - c);
        store(4 * k + 6, h[2 * k + 3]);
    };
    // Lanes first: outputs 4k+3 ... 4k+2+4L from the lanes k ... k+L-1.
    const V quarter_parity = quarter_odd ? -alternating : alternating;
    auto store_lanes = [y, n](std::size_t k, V v) __attribute__((always_inline)) {
        if constexpr (Form == SplitRadixForm::Sine) {
            lanes::store(y + n - k - width, lanes::reverse<T>(v));
        } else {
            lanes::store(y + k, v);
        }
    };
    std::size_t k = 0;
    // Strict bound: the load at q1 + k + 1 reaches q1[k + width], which must stay below N/4.
    for (; k + width < quarter; k += width) {
        const V q = lanes::load(q1 + k + 1);
        const V c = lanes::reverse<T>(lanes::load(q2 + quarter - k - width)) * quarter_parity;
        const V sums = q + c;
        const V differences = q - c;
        const V h_low = lanes::load(h + 2 * k + 2);
        const V h_high = lanes::load(h + 2 * k + 2 + width);
        // Lane j ends up as the group's sum, h[2k+2+2j], difference, h[2k+3+2j], the order that
        // assemble(k + j) writes.
        const V pairs_low = lanes::interleave_low<T>(sums, differences);
        const V pairs_high = lanes::interleave_high<T>(sums, differences);
        const std::size_t first = 4 * k + 3;
        store_lanes(first, lanes::interleave_low<T>(pairs_low, h_low));
        store_lanes(first + width, lanes::interleave_high<T>(pairs_low, h_low));
        store_lanes(first + 2 * width, lanes::interleave_low<T>(pairs_high, h_high));
        store_lanes(first + 3 * width, lanes::interleave_high<T>(pairs_high, h_high));
    }
    // The rest two indices per step, so each sign is fixed.
    for (; k + 2 < quarter; k += 2) {
        assemble(k, quarter_odd);
        assemble(k + 1, !quarter_odd);
    }
    if (k + 1 < quarter) assemble(k, quarter_odd);
    store(n - 1, -q2[0]);
}

template <class T, SplitRadixForm Form>
Result<ExecutorHandle<T>> SplitRadixExecutor<T, Form>::create(std::size_t n, ExecutorHandle<T> half,
                                                              ExecutorHandle<T> quarter) {
    // Only the sine form checks the inner lengths here, and a mismatch is an assertion failure
    // rather than an error result.
    if constexpr (Form == SplitRadixForm::Sine)
        assert_equal(half->length(), 2 * quarter->length(),
                     "Invalid DCT was received, quarter size is not multiple of half in DST-II");
    auto fields = build_dct2_split_radix<T>(n, std::move(half), std::move(quarter));
    if (!fields) return fail(fields.error());
    return make_executor<SplitRadixExecutor>(std::move(*fields));
}

template Result<SplitRadixFields<float>> build_dct2_split_radix(std::size_t, ExecutorHandle<float>,
                                                                ExecutorHandle<float>);
template Result<SplitRadixFields<double>> build_dct2_split_radix(std::size_t, ExecutorHandle<double>,
                                                                 ExecutorHandle<double>);
#define VELTA_SPLIT_RADIX_PASSES(T, Form)                                                        \
    template void fold_split_radix<T, Form>(const SplitRadixFields<T>&, const T*, T*);           \
    template void combine_split_radix<T, Form>(const SplitRadixFields<T>&, const T*, T*);
VELTA_SPLIT_RADIX_PASSES(float, SplitRadixForm::Cosine)
VELTA_SPLIT_RADIX_PASSES(double, SplitRadixForm::Cosine)
VELTA_SPLIT_RADIX_PASSES(float, SplitRadixForm::Sine)
VELTA_SPLIT_RADIX_PASSES(double, SplitRadixForm::Sine)
#undef VELTA_SPLIT_RADIX_PASSES
template class SplitRadixExecutor<float, SplitRadixForm::Cosine>;
template class SplitRadixExecutor<double, SplitRadixForm::Cosine>;
template class SplitRadixExecutor<float, SplitRadixForm::Sine>;
template class SplitRadixExecutor<double, SplitRadixForm::Sine>;

}  // namespace velta
