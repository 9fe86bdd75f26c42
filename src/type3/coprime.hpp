// DCT-III of N = W H, W and H co-prime (W >= H), from DCT-III executors of
// lengths W and H, without twiddle factors: a gather through two signed input
// tables into H rows of W (each row after the first with its head doubled),
// the long transforms over the rows, a transposition, the heads of the W rows
// of H doubled, the short transforms over them, and a permuted copy out. No
// planner builds it; a caller composing a DCT-III of such a product does.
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

struct Dct3CoprimeIndexMaps {
    // P[i W + k]: c = i W + k H when c < N, else c - 2N; an entry e < 0 reads -x[-e].
    Table<std::int32_t> first;
    // Q[j W + l] = |l H - j W|.
    Table<std::uint32_t> second;
    // R[m] = fold(m mod 2H, H) + H fold(m mod 2W, W), fold(t, M) = t below M, else 2M - 1 - t.
    Table<std::uint32_t> output;
    std::size_t row_length = 0;  // W
};

// The three tables, or OutOfMemory(N); SizeOverflow(W, H) when N does not fit
// the tables' 31 bits.
Result<Dct3CoprimeIndexMaps> build_dct3_coprime_index_maps(std::size_t w, std::size_t h);

// Fills rows of W: row 0 with x[P], the heads of the others with x[P], their
// other entries with x(P) + x(Q).
template <class T>
class Dct3CoprimeInputMap {
public:
    void map_inputs(std::span<const T> source, std::span<T> destination, std::span<const std::int32_t> first,
                    std::span<const std::uint32_t> second, std::size_t row_length) const;
};

template <class T>
class Dct3Coprime final : public BatchExecutor<Dct3Coprime<T>, T> {
public:
    // Either order of the two inner executors (the longer is W); lengths that
    // are not co-prime raise an assertion failure. OutOfMemory(N) when the
    // tables cannot be had, SizeOverflow when N or the scratch length does not fit.
    static Result<ExecutorHandle<T>> create(ExecutorHandle<T> first, ExecutorHandle<T> second);

    Dct3Coprime(Dct3CoprimeIndexMaps maps, ExecutorHandle<T> longer, ExecutorHandle<T> shorter,
                std::size_t scratch_length);

    std::size_t length() const override { return n_; }
    // Two work buffers of N, the inner scratch, and N more that no step uses.
    std::size_t scratch_length() const override { return scratch_length_; }
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const;

    const Dct3CoprimeIndexMaps& maps() const { return maps_; }
    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }

private:
    Dct3CoprimeIndexMaps maps_;
    ExecutorHandle<T> longer_;
    ExecutorHandle<T> shorter_;
    std::shared_ptr<const Transposer<T>> transposer_;
    std::shared_ptr<const Dct3CoprimeInputMap<T>> input_map_;
    std::size_t width_;
    std::size_t height_;
    std::size_t n_;
    std::size_t longer_scratch_;
    std::size_t shorter_scratch_;
    std::size_t scratch_length_;
};

extern template class Dct3CoprimeInputMap<float>;
extern template class Dct3CoprimeInputMap<double>;
extern template class Dct3Coprime<float>;
extern template class Dct3Coprime<double>;

}  // namespace velta
