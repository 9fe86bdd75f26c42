/*
 * Runs the odd-length DCT-I split. create checks both inner lengths against m = floor(N/2) and
 * refuses even N. The constructor caches the inner scratch lengths and the strided entry points,
 * which inners_run_strided tests for null. fold fills w = (u, v) from one block, run_inners or
 * run_inners_strided transforms u with the DCT-I and v with the DCT-III in place, and combine
 * interleaves the results.
 */
#include "type1/split_radix.hpp"

#include <algorithm>
#include <string>

#include "assert_equal.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Dct1SplitRadix<T>::create(std::size_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3) {
    // For example, N = 7 gives m = 3, a DCT-I of 4 and a DCT-III of 3.
    const std::size_t m = n / 2;
    assert_equal(dct1->length(), m + 1,
                 [m] { return "Invalid DCT was received, half size + 1 DCT-I is not match to " + std::to_string(m); });
    assert_equal(dct3->length(), m,
                 [m] { return "Invalid DCT was received, half size DCT-III is not match to " + std::to_string(m); });
    // The scheme's block is the 2m + 1 samples its inner executors make up: an
    // even N would have each block written one past its end.
    if (n != 2 * m + 1) return fail(DctError::invalid_size_multiplier(n, 2 * m + 1));
    return make_executor<Dct1SplitRadix>(n, std::move(dct1), std::move(dct3));
}

template <class T>
Dct1SplitRadix<T>::Dct1SplitRadix(std::size_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3)
    : dct1_(std::move(dct1)),
      dct3_(std::move(dct3)),
      dct1_strided_(strided_blocks(*dct1_)),
      dct3_strided_(strided_blocks(*dct3_)),
      n_(n),
      dct1_scratch_(dct1_->scratch_length()),
      dct3_scratch_(dct3_->scratch_length()) {
    // For odd N, u and v fill exactly N samples; the inner transforms run one after the other, so
    // one region sized for the larger scratch serves both.
    scratch_length_ = n + std::max(dct1_scratch_, dct3_scratch_);
}

template <class T>
void Dct1SplitRadix<T>::fold(const T* x, T* w) const {
    const std::size_t n = n_;
    const std::size_t m = n / 2;
    T* u = w;
    T* v = w + m + 1;
    for (std::size_t j = 0; j < m; ++j) {
        u[j] = x[j] + x[n - 1 - j];
        v[j] = x[j] - x[n - 1 - j];
    }
    // The middle sample pairs with itself, so it has no difference term and its sum is 2 x_m.
    u[m] = T(2) * x[m];
}

// The inner runs share the region behind u and v, each given exactly its own scratch.
template <class T>
Status Dct1SplitRadix<T>::run_inners(T* w, T* scratch) const {
    const std::size_t m = n_ / 2;
    if (auto status = dct1_->execute_with_scratch({w, m + 1}, {scratch, dct1_scratch_}); !status) return status;
    // The DCT-III runs only after the DCT-I succeeds; a failing DCT-I leaves v untransformed.
    return dct3_->execute_with_scratch({w + m + 1, m}, {scratch, dct3_scratch_});
}

template <class T>
void Dct1SplitRadix<T>::run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
    const std::size_t m = n_ / 2;
    dct1_strided_->transform_strided(w, count, stride, scratch);
    dct3_strided_->transform_strided(w + m + 1, count, stride, scratch);
}

template <class T>
void Dct1SplitRadix<T>::combine(const T* w, T* out) const {
    const std::size_t m = n_ / 2;
    const T* u = w;
    const T* v = w + m + 1;
    for (std::size_t j = 0; j < m; ++j) {
        out[2 * j] = u[j];
        // For N = 7, out = (u0, 2v0, u1, 2v1, u2, 2v2, u3).
        out[2 * j + 1] = T(2) * v[j];
    }
    out[2 * m] = u[m];
}

template class Dct1SplitRadix<float>;
template class Dct1SplitRadix<double>;

}  // namespace velta
