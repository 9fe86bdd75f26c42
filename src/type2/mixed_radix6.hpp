// DCT-II of a length N = 6M from one DCT-II of length M run over six blocks:
// a six-input butterfly with one twiddle row per index, then X[6k] directly and
// X[6k+b] through running recurrences.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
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
class Dct2MixedRadix6 final : public BatchExecutor<Dct2MixedRadix6<T>, T> {
public:
    // Takes over the inner handle; OutOfMemory when the twiddle table cannot be
    // had, SizeOverflow when its count cannot even be formed.
    static Result<ExecutorHandle<T>> create(std::size_t n, ExecutorHandle<T> inner);

    Dct2MixedRadix6(Table<T> twiddles, ExecutorHandle<T> inner, std::size_t n);

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return n_ + inner_scratch_; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

private:
    // Butterflies i ... i+Width-1 of step 1, one per lane.
    template <std::size_t Width>
    void butterfly(std::size_t i, const T* x, T* w) const;
    const T* twiddle_row(Radix6Twiddle which) const {
        return twiddles_.data() + static_cast<std::size_t>(which) * sixth_;
    }

    Table<T> twiddles_;  // seven rows of M, see Radix6Twiddle
    ExecutorHandle<T> inner_;
    std::size_t n_;
    std::size_t inner_scratch_;
    std::size_t sixth_;
};

extern template class Dct2MixedRadix6<float>;
extern template class Dct2MixedRadix6<double>;

}  // namespace velta
