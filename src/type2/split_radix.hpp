// DCT-II of a length divisible by 4 from a DCT-II of half and one of a quarter
// of that length, and the DST-II that runs the same steps on its sign-alternated,
// reversed form.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "batch.hpp"
#include "complex.hpp"
#include "executor.hpp"

namespace velta {

template <class T>
struct SplitRadixFields {
    std::vector<Complex<T>> twiddles;  // (cos, sin) of pi (2j+1) / (2N), j < N/4
    ExecutorHandle<T> half;
    ExecutorHandle<T> quarter;
    std::size_t n = 0;
    std::size_t scratch_length = 0;  // N work samples, then the larger inner scratch
    std::size_t half_scratch = 0;
    std::size_t quarter_scratch = 0;
};

// Takes over both handles; they are released when the twiddle table cannot be had.
template <class T>
Result<SplitRadixFields<T>> build_dct2_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

// Which transform one split-radix run computes from its block.
enum class SplitRadixForm { Cosine, Sine };

// One block, in place (input and output the same samples) or out of place; the
// output is written only after both inner runs succeeded.
template <class T, SplitRadixForm Form>
Status run_split_radix(const SplitRadixFields<T>& fields, std::span<const T> input, std::span<T> output,
                       std::span<T> scratch);

// The DCT-II form runs over its block as it is. The DST-II form uses
// X[k] = DCT-II((-1)^n x[n])[N-1-k]: the split-radix run reads the inputs with
// the odd ones negated and writes its outputs in reverse order.
template <class T, SplitRadixForm Form>
class SplitRadixExecutor final : public BatchExecutor<SplitRadixExecutor<T, Form>, T> {
public:
    // Over DCT-II executors of lengths N/2 and N/4.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    explicit SplitRadixExecutor(SplitRadixFields<T> fields) : fields_(std::move(fields)) {}

    std::size_t length() const override { return fields_.n; }
    std::size_t scratch_length() const override { return fields_.scratch_length; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        return run_split_radix<T, Form>(fields_, input, output, scratch);
    }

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
