// DCT-III of a power-of-two length from a DCT-III of half and one of a quarter
// of that length, and the DST-III that runs the same step on its reversed
// block with the odd outputs negated.
#pragma once

#include <cstddef>
#include <span>

#include "composite_batch.hpp"
#include "executor.hpp"
#include "split_radix_fields.hpp"

namespace velta {

// Takes over both handles. The DST-III form gives its own message when the
// half is not twice the quarter.
template <class T, TransformType Kind>
Result<SplitRadixFields<T>> build_dct3_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

// The two passes of one block around the inner runs: x into the layout w (the
// even samples, then a and b for the quarters), and the outputs y from w transformed.
template <class T, TransformType Kind>
void fold_split_radix_dct3(const SplitRadixFields<T>& fields, const T* x, T* w);
template <class T, TransformType Kind>
void combine_split_radix_dct3(const SplitRadixFields<T>& fields, const T* w, T* y);

template <class T, TransformType Kind>
class Type3SplitRadix final : public CompositeExecutor<Type3SplitRadix<T, Kind>, T> {
public:
    // Over DCT-III executors of lengths N/2 and N/4, N a power of two >= 4.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    explicit Type3SplitRadix(SplitRadixFields<T> fields) : fields_(std::move(fields)) {}

    std::size_t length() const override { return fields_.n; }
    std::size_t scratch_length() const override { return fields_.scratch_length; }

    void fold(const T* x, T* w) const { fold_split_radix_dct3<T, Kind>(fields_, x, w); }
    Status run_inners(T* w, T* scratch) const { return run_split_radix_inners(fields_, w, scratch); }
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_split_radix_inners_strided(fields_, w, count, stride, scratch);
    }
    // The combination reads both rotations whose outputs fall on a sample before it writes them.
    static constexpr bool combines_in_place = true;
    void combine(const T* w, T* y) const { combine_split_radix_dct3<T, Kind>(fields_, w, y); }
    bool inners_run_strided() const { return fields_.strided(); }

    const SplitRadixFields<T>& fields() const { return fields_; }

private:
    SplitRadixFields<T> fields_;
};

template <class T> using Dct3SplitRadix = Type3SplitRadix<T, TransformType::Dct3>;
template <class T> using Dst3SplitRadix = Type3SplitRadix<T, TransformType::Dst3>;

extern template class Type3SplitRadix<float, TransformType::Dct3>;
extern template class Type3SplitRadix<double, TransformType::Dct3>;
extern template class Type3SplitRadix<float, TransformType::Dst3>;
extern template class Type3SplitRadix<double, TransformType::Dst3>;

}  // namespace velta
