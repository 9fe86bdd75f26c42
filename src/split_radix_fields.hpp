// What a split-radix executor holds, for the type-II and the type-III steps
// alike: the N/4 rotations of pi (2j+1) / (2N), the half- and quarter-length
// inner executors, and the scratch they share.
#pragma once

#include <cstddef>

#include "complex.hpp"
#include "error.hpp"
#include "executor.hpp"
#include "memory.hpp"

namespace velta {

template <class T>
struct SplitRadixFields {
    Table<Complex<T>> twiddles;  // (cos, sin) of pi (2j+1) / (2N), j < N/4
    ExecutorHandle<T> half;
    ExecutorHandle<T> quarter;
    std::size_t n = 0;
    std::size_t scratch_length = 0;  // N work samples, then the larger inner scratch
    std::size_t half_scratch = 0;
    std::size_t quarter_scratch = 0;
};

// Takes over both handles; they are released when the twiddle table cannot be
// had (OutOfMemory(N/4)) or the scratch length does not fit the size type
// (SizeOverflow). A half that is not twice the quarter is a broken internal
// precondition, raised with `length_message`.
template <class T>
Result<SplitRadixFields<T>> build_split_radix_fields(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                                                     const char* length_message);

extern template Result<SplitRadixFields<float>> build_split_radix_fields(std::size_t, ExecutorHandle<float>,
                                                                         ExecutorHandle<float>, const char*);
extern template Result<SplitRadixFields<double>> build_split_radix_fields(std::size_t, ExecutorHandle<double>,
                                                                          ExecutorHandle<double>, const char*);

}  // namespace velta
