// DCT-I of odd length N = 2m + 1 from a DCT-I of m + 1 and a DCT-III of m: the
// folded sums u_n = x_n + x_(N-1-n) (and u_m = 2 x_m) give the even outputs
// through the DCT-I, the folded differences v_n = x_n - x_(N-1-n) twice the
// odd ones through the DCT-III.
#pragma once

#include <cstddef>
#include <span>

#include "composite_batch.hpp"
#include "executor.hpp"

namespace velta {

template <class T>
class Dct1SplitRadix final : public CompositeExecutor<Dct1SplitRadix<T>, T> {
public:
    // Takes over both handles, m = floor(N/2). An inner executor of another
    // length than m + 1 (the DCT-I) or m (the DCT-III) is a broken
    // precondition: an assertion failure. An even N is refused with
    // InvalidSizeMultiplier(N, 2m + 1).
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3);

    Dct1SplitRadix(std::size_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3);

    std::size_t length() const override { return n_; }
    // u (m + 1 samples) and v (m), then the larger of the inner scratches.
    std::size_t scratch_length() const override { return scratch_length_; }

    // The folded sums u and differences v into w = (u, v), the DCT-I over u
    // and the DCT-III over v, and the outputs interleaved.
    void fold(const T* x, T* w) const;
    Status run_inners(T* w, T* scratch) const;
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const;
    void combine(const T* w, T* y) const;
    bool inners_run_strided() const { return dct1_strided_ != nullptr && dct3_strided_ != nullptr; }

private:
    ExecutorHandle<T> dct1_;
    ExecutorHandle<T> dct3_;
    const StridedBlocks<T>* dct1_strided_;
    const StridedBlocks<T>* dct3_strided_;
    std::size_t n_;
    std::size_t dct1_scratch_;
    std::size_t dct3_scratch_;
    std::size_t scratch_length_;
};

extern template class Dct1SplitRadix<float>;
extern template class Dct1SplitRadix<double>;

}  // namespace velta
