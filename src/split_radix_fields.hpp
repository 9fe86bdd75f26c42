// What a split-radix executor holds, for the type-II and the type-III steps
// alike: the N/4 rotations of pi (2j+1) / (2N), the half- and quarter-length
// inner executors, and the scratch they share.
#pragma once

#include <cstddef>

#include "complex.hpp"
#include "error.hpp"
#include "executor.hpp"
#include "memory.hpp"
#include "strided_blocks.hpp"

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
    // The strided forms of half and quarter, or nullptr.
    const StridedBlocks<T>* half_strided = nullptr;
    const StridedBlocks<T>* quarter_strided = nullptr;

    bool strided() const { return half_strided != nullptr && quarter_strided != nullptr; }
};

// Takes over both handles; they are released when the twiddle table cannot be
// had (OutOfMemory(N/4)) or the scratch length does not fit the size type
// (SizeOverflow). A half that is not twice the quarter is a broken internal
// precondition, raised with `length_message`.
template <class T>
Result<SplitRadixFields<T>> build_split_radix_fields(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                                                     const char* length_message);

// The inner runs over one block's layout w: the half over w[0, N/2), the
// quarter over w[N/2, N) as two blocks; `scratch` lends each its own length.
template <class T>
Status run_split_radix_inners(const SplitRadixFields<T>& fields, T* w, T* scratch);

// The same over `count` layouts `stride` apart.
template <class T>
void run_split_radix_inners_strided(const SplitRadixFields<T>& fields, T* w, std::size_t count, std::size_t stride,
                                    T* scratch);

extern template Result<SplitRadixFields<float>> build_split_radix_fields(std::size_t, ExecutorHandle<float>,
                                                                         ExecutorHandle<float>, const char*);
extern template Result<SplitRadixFields<double>> build_split_radix_fields(std::size_t, ExecutorHandle<double>,
                                                                          ExecutorHandle<double>, const char*);
extern template Status run_split_radix_inners(const SplitRadixFields<float>&, float*, float*);
extern template Status run_split_radix_inners(const SplitRadixFields<double>&, double*, double*);
extern template void run_split_radix_inners_strided(const SplitRadixFields<float>&, float*, std::size_t, std::size_t,
                                                    float*);
extern template void run_split_radix_inners_strided(const SplitRadixFields<double>&, double*, std::size_t,
                                                    std::size_t, double*);

}  // namespace velta
