// DCT-II of a length N = L*S from DCT-II executors of co-prime lengths L and
// S: a permutation into an L x S array, the short transforms over its rows,
// a transposition, the long transforms over the rows of the result, and every
// output read from one or two of those values through index tables. No
// twiddles are needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "batch.hpp"
#include "executor.hpp"
#include "memory.hpp"
#include "transpose.hpp"

namespace velta {

struct CoprimeIndexMaps {
    Table<std::uint32_t> input_index;  // gather: u[k] = x[input_index[k]]
    // Signed references into the second-pass result v: q >= 0 is v[q], q < 0 is -v[-q].
    Table<std::int32_t> term_a;
    Table<std::int32_t> term_b;
    Table<std::uint32_t> output_index;  // scatter: X[output_index[p]] from position p
};

// The four tables for the longer length L and the shorter S, or OutOfMemory(L*S).
Result<CoprimeIndexMaps> build_coprime_index_maps(std::uint32_t longer, std::uint32_t shorter);

// Writes each output from one or two second-pass values: the first row and
// the first entry of every row take v[term_a]; the others take the signed sum
// of v[term_a] and v[term_b].
template <class T>
class Dct2CoprimeOutputMap {
public:
    void map_outputs(std::span<const T> v, std::span<T> destination, std::span<const std::uint32_t> output_index,
                     std::span<const std::int32_t> term_a, std::span<const std::int32_t> term_b,
                     std::size_t row_length) const;
};

template <class T>
class Dct2Coprime final : public BatchExecutor<Dct2Coprime<T>, T> {
public:
    // Either order of the two inner executors; lengths that are not co-prime
    // raise an assertion failure. OutOfMemory(N) when the tables cannot be had.
    static Result<ExecutorHandle<T>> create(ExecutorHandle<T> first, ExecutorHandle<T> second);

    Dct2Coprime(CoprimeIndexMaps maps, ExecutorHandle<T> longer, ExecutorHandle<T> shorter);

    std::size_t length() const override { return n_; }
    // u (N), v (N), then the scratch lent to each inner executor in turn.
    std::size_t scratch_length() const override;
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

    const Transposer<T>& transposer() const { return *transposer_; }
    std::size_t row_length() const { return row_length_; }

private:
    CoprimeIndexMaps maps_;
    ExecutorHandle<T> longer_;
    std::size_t longer_scratch_;
    ExecutorHandle<T> shorter_;
    std::size_t shorter_scratch_;
    std::shared_ptr<const Transposer<T>> transposer_;
    std::shared_ptr<const Dct2CoprimeOutputMap<T>> output_map_;
    std::size_t row_length_;
    std::size_t n_;
};

extern template class Dct2CoprimeOutputMap<float>;
extern template class Dct2CoprimeOutputMap<double>;
extern template class Dct2Coprime<float>;
extern template class Dct2Coprime<double>;

}  // namespace velta
