#include "split_radix.hpp"

#include <algorithm>

#include "type2/assert_equal.hpp"
#include "type2/twiddle.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<SplitRadixFields<T>> build_dct2_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    assert_equal(half->length(), 2 * quarter->length(),
                 "Invalid DCT was received, quarter size is not multiple of half");
    SplitRadixFields<T> fields;
    if (n >= 4) {
        auto table = try_allocate<Complex<T>>(n / 4);
        if (!table) return fail(table.error());
        fields.twiddles = std::move(*table);
        // 4N in double: it cannot wrap where the size type is 32 bits.
        const double four_n = 4.0 * static_cast<double>(n);
        for (std::size_t j = 0; j < n / 4; ++j) {
            const double f = static_cast<double>(2 * j + 1);
            const SinCos<T> sc = sincospi_of<T>((f * -2.0) / four_n);
            fields.twiddles[j] = {sc.cos, -sc.sin};
        }
    }
    fields.half_scratch = half->scratch_length();
    fields.quarter_scratch = quarter->scratch_length();
    fields.scratch_length = n + std::max(fields.half_scratch, fields.quarter_scratch);
    fields.half = std::move(half);
    fields.quarter = std::move(quarter);
    fields.n = n;
    return fields;
}

template <class T, SplitRadixForm Form>
Status run_split_radix(const SplitRadixFields<T>& fields, std::span<const T> input, std::span<T> output,
                       std::span<T> scratch) {
    const std::size_t n = fields.n;
    const std::size_t half = n / 2;
    const std::size_t quarter = n / 4;
    const T* x = input.data();
    T* w = scratch.data();
    // The sine form reads (-1)^i x[i].
    auto load = [x](std::size_t i) {
        if constexpr (Form == SplitRadixForm::Sine) return (i & 1) ? -x[i] : x[i];
        return x[i];
    };

    // Two indices per step, so the sign of the last block's entries is fixed in each.
    const Complex<T>* twiddles = fields.twiddles.data();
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
    std::size_t i = 0;
    for (; i + 1 < quarter; i += 2) {
        fold(i, false);
        fold(i + 1, true);
    }
    if (i < quarter) fold(i, false);

    const auto inner_scratch = scratch.subspan(n);
    if (auto status = fields.half->execute_with_scratch({w, half}, inner_scratch.first(fields.half_scratch)); !status)
        return status;
    if (auto status = fields.quarter->execute_with_scratch({w + half, half}, inner_scratch.first(fields.quarter_scratch));
        !status)
        return status;

    const T* h = w;
    const T* q1 = w + half;
    const T* q2 = w + half + quarter;
    T* y = output.data();
    // The sine form writes output k at N-1-k.
    auto store = [y, n](std::size_t k, T value) {
        if constexpr (Form == SplitRadixForm::Sine) {
            y[n - 1 - k] = value;
        } else {
            y[k] = value;
        }
    };
    store(0, h[0]);
    store(1, q1[0]);
    store(2, h[1]);
    // C_k = (-1)^(N/4 + k) Q2[N/4-1-k]: that sign keeps the run right for every
    // multiple of 4, not only powers of two.
    const bool quarter_odd = quarter & 1;
    auto assemble = [&](std::size_t k, bool negate) __attribute__((always_inline)) {
        const T c = negate ? -q2[quarter - 1 - k] : q2[quarter - 1 - k];
        store(4 * k + 3, q1[k + 1] + c);
        store(4 * k + 4, h[2 * k + 2]);
        store(4 * k + 5, q1[k + 1] - c);
        store(4 * k + 6, h[2 * k + 3]);
    };
    std::size_t k = 0;
    for (; k + 2 < quarter; k += 2) {
        assemble(k, quarter_odd);
        assemble(k + 1, !quarter_odd);
    }
    if (k + 1 < quarter) assemble(k, quarter_odd);
    store(n - 1, -q2[0]);
    return {};
}

template <class T>
Result<ExecutorHandle<T>> Dct2SplitRadix<T>::create(std::size_t n, ExecutorHandle<T> half,
                                                    ExecutorHandle<T> quarter) {
    auto fields = build_dct2_split_radix<T>(n, std::move(half), std::move(quarter));
    if (!fields) return fail(fields.error());
    return std::make_shared<const Dct2SplitRadix<T>>(std::move(*fields));
}

template <class T>
Result<ExecutorHandle<T>> Dst2SplitRadix<T>::create(std::size_t n, ExecutorHandle<T> half,
                                                    ExecutorHandle<T> quarter) {
    assert_equal(half->length(), 2 * quarter->length(),
                 "Invalid DCT was received, quarter size is not multiple of half in DST-II");
    auto fields = build_dct2_split_radix<T>(n, std::move(half), std::move(quarter));
    if (!fields) return fail(fields.error());
    return std::make_shared<const Dst2SplitRadix<T>>(std::move(*fields));
}

template Result<SplitRadixFields<float>> build_dct2_split_radix(std::size_t, ExecutorHandle<float>,
                                                                ExecutorHandle<float>);
template Result<SplitRadixFields<double>> build_dct2_split_radix(std::size_t, ExecutorHandle<double>,
                                                                 ExecutorHandle<double>);
template Status run_split_radix<float, SplitRadixForm::Cosine>(const SplitRadixFields<float>&, std::span<const float>,
                                                               std::span<float>, std::span<float>);
template Status run_split_radix<double, SplitRadixForm::Cosine>(const SplitRadixFields<double>&,
                                                                std::span<const double>, std::span<double>,
                                                                std::span<double>);
template Status run_split_radix<float, SplitRadixForm::Sine>(const SplitRadixFields<float>&, std::span<const float>,
                                                             std::span<float>, std::span<float>);
template Status run_split_radix<double, SplitRadixForm::Sine>(const SplitRadixFields<double>&, std::span<const double>,
                                                              std::span<double>, std::span<double>);
template class Dct2SplitRadix<float>;
template class Dct2SplitRadix<double>;
template class Dst2SplitRadix<float>;
template class Dst2SplitRadix<double>;

}  // namespace velta
