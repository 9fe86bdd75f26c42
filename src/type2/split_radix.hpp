// DCT-II of a length divisible by 4 from a DCT-II of half and one of a quarter
// of that length, and the DST-II that runs the same steps on its sign-alternated,
// reversed form.
#pragma once

#include <cstddef>
#include <span>

#include "composite_batch.hpp"
#include "executor.hpp"
#include "split_radix_fields.hpp"

namespace velta {

// The fields of the DCT-II step; see build_split_radix_fields.
template <class T>
Result<SplitRadixFields<T>> build_dct2_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

// Which transform one split-radix run computes from its block.
enum class SplitRadixForm { Cosine, Sine };

// The two passes of one block around the inner runs: the fold of x into the
// layout w (the half's sums, then the rotated differences for the quarters),
// and the outputs y from w transformed.
template <class T, SplitRadixForm Form>
void fold_split_radix(const SplitRadixFields<T>& fields, const T* x, T* w);
template <class T, SplitRadixForm Form>
void combine_split_radix(const SplitRadixFields<T>& fields, const T* w, T* y);

// The DCT-II form runs over its block as it is. The DST-II form uses
// X[k] = DCT-II((-1)^n x[n])[N-1-k]: the split-radix run reads the inputs with
// the odd ones negated and writes its outputs in reverse order.
template <class T, SplitRadixForm Form>
class SplitRadixExecutor final : public CompositeExecutor<SplitRadixExecutor<T, Form>, T> {
public:
    // Over DCT-II executors of lengths N/2 and N/4.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    explicit SplitRadixExecutor(SplitRadixFields<T> fields) : fields_(std::move(fields)) {}

    std::size_t length() const override { return fields_.n; }
    std::size_t scratch_length() const override { return fields_.scratch_length; }

    // Each step of the fold reads the four samples it writes.
    static constexpr bool folds_in_place = true;
    void fold(const T* x, T* w) const { fold_split_radix<T, Form>(fields_, x, w); }
    Status run_inners(T* w, T* scratch) const { return run_split_radix_inners(fields_, w, scratch); }
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_split_radix_inners_strided(fields_, w, count, stride, scratch);
    }
    void combine(const T* w, T* y) const { combine_split_radix<T, Form>(fields_, w, y); }
    bool inners_run_strided() const { return fields_.strided(); }

private:
    SplitRadixFields<T> fields_;
};

template <class T> using Dct2SplitRadix = SplitRadixExecutor<T, SplitRadixForm::Cosine>;
template <class T> using Dst2SplitRadix = SplitRadixExecutor<T, SplitRadixForm::Sine>;

extern template class SplitRadixExecutor<float, SplitRadixForm::Cosine>;
extern template class SplitRadixExecutor<double, SplitRadixForm::Cosine>;
extern template class SplitRadixExecutor<float, SplitRadixForm::Sine>;
extern template class SplitRadixExecutor<double, SplitRadixForm::Sine>;

}  // namespace velta
