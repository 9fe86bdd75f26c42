// DCT-II of a length N = 6M from one DCT-II of length M run over six blocks:
// a six-input butterfly with one twiddle row per index, then X[6k] directly and
// X[6k+b] through running recurrences.
#pragma once

#include <cstddef>
#include <span>

#include "composite_batch.hpp"
#include "executor.hpp"
#include "memory.hpp"

namespace velta {

// The twiddles of butterfly i, f = 2i+1, phi_m = pi m f / (2N): cos phi_1,
// sqrt3 sin phi_1, cos phi_2, sqrt3 sin phi_2, cos phi_3, cos phi_5 and
// -sqrt3 sin phi_5. Each is stored as its own row over i, so neighbouring
// butterflies read neighbouring values.
enum class Radix6Twiddle : std::size_t {
    Cos1,
    Sqrt3Sin1,
    Cos2,
    Sqrt3Sin2,
    Cos3,
    Cos5,
    MinusSqrt3Sin5,
};
inline constexpr std::size_t radix6_twiddles_per_butterfly = 7;

template <class T>
class Dct2MixedRadix6 final : public CompositeExecutor<Dct2MixedRadix6<T>, T> {
public:
    // Takes over the inner handle; OutOfMemory when the twiddle table cannot be
    // had, SizeOverflow when its count cannot even be formed.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct2MixedRadix6(Table<T> twiddles, ExecutorHandle<T> inner, std::size_t n);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }

    // The butterflies, the inner DCT-II over the six sequences, and the
    // outputs through the recurrences.
    void fold(const T* x, T* w) const;
    Status run_inners(T* w, T* scratch) const;
    void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const {
        run_parts_strided(*inner_strided_, w, 6, sixth_, count, stride, scratch);
    }
    void combine(const T* w, T* y) const;
    bool inners_run_strided() const { return inner_strided_ != nullptr; }

private:
    // Butterflies i ... i+Width-1 of step 1, one per lane.
    template <std::size_t Width>
    void butterfly(std::size_t i, const T* x, T* w) const;
    const T* twiddle_row(Radix6Twiddle which) const {
        return twiddles_.data() + static_cast<std::size_t>(which) * sixth_;
    }

    Table<T> twiddles_;  // seven rows of M, see Radix6Twiddle
    ExecutorHandle<T> inner_;
    const StridedBlocks<T>* inner_strided_;
    std::size_t n_;
    std::size_t inner_scratch_;
    std::size_t sixth_;
};

extern template class Dct2MixedRadix6<float>;
extern template class Dct2MixedRadix6<double>;

}  // namespace velta
