/*
 * Builds the co-prime DCT-III's index tables and runs its blocks. build_dct3_coprime_index_maps
 * fills, once at creation, a signed gather table, a difference table and an output permutation.
 * transform_block gathers each block through the first two tables into H rows of W, runs the
 * longer executor over the rows, transposes, runs the shorter executor over the W columns, and
 * copies out through the third table. create puts the longer executor first, so that it gives W,
 * and sizes one scratch area that transform_block splits into rows, columns and inner scratch.
 */
#include "type3/coprime.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "util.hpp"

namespace velta {
namespace {

// Mirrors t in [0, 2m) into [0, m): for m = 3, t = 0 to 5 gives 0, 1, 2, 2, 1, 0.
std::size_t fold(std::size_t t, std::size_t m) { return t < m ? t : 2 * m - 1 - t; }

}  // namespace

Result<Dct3CoprimeIndexMaps> build_dct3_coprime_index_maps(std::size_t w, std::size_t h) {
    const auto product = checked_mul(w, h);
    // The cap keeps every entry within int32, negated ones included, and every index within
    // uint32.
    if (!product || *product > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return fail(DctError::size_overflow(w, h));
    const std::size_t n = *product;
    Dct3CoprimeIndexMaps maps;
    maps.row_length = w;
    // A failure releases the tables already made.
    auto first = try_allocate<std::int32_t>(n);
    if (!first) return fail(DctError::out_of_memory(n));
    auto second = try_allocate<std::uint32_t>(n);
    if (!second) return fail(DctError::out_of_memory(n));
    auto output = try_allocate<std::uint32_t>(n);
    if (!output) return fail(DctError::out_of_memory(n));
    maps.first = std::move(*first);
    maps.second = std::move(*second);
    maps.output = std::move(*output);
    const auto signed_n = static_cast<std::int64_t>(n);
    for (std::size_t i = 0; i < h; ++i) {
        for (std::size_t k = 0; k < w; ++k) {
            // Since c <= 2N - W - H, and co-prime W and H never give c = N, a wrapped entry e
            // satisfies 0 < -e < N. For W = 3, H = 2, first is 0, 2, 4, 3, 5, -5 and second is 0,
            // 2, 4, 3, 1, 1.
            const auto c = static_cast<std::int64_t>(i * w + k * h);
            maps.first[i * w + k] = static_cast<std::int32_t>(c < signed_n ? c : c - 2 * signed_n);
            const auto l_h = static_cast<std::int64_t>(k * h);
            const auto j_w = static_cast<std::int64_t>(i * w);
            maps.second[i * w + k] = static_cast<std::uint32_t>(l_h > j_w ? l_h - j_w : j_w - l_h);
        }
    }
    // For W = 3, H = 2 this gives 0, 3, 5, 4, 2, 1: each entry picks row fold(m mod 2W, W) and
    // column fold(m mod 2H, H) of the W transposed rows of H.
    for (std::size_t m = 0; m < n; ++m)
        maps.output[m] = static_cast<std::uint32_t>(fold(m % (2 * h), h) + h * fold(m % (2 * w), w));
    return maps;
}

template <class T>
void Dct3CoprimeInputMap<T>::map_inputs(std::span<const T> source, std::span<T> destination,
                                        std::span<const std::int32_t> first, std::span<const std::uint32_t> second,
                                        std::size_t row_length) const {
    const std::size_t w = row_length;
    auto read = [source](std::int32_t e) { return e >= 0 ? source[e] : -source[-e]; };
    // Row 0 and every row head have i = 0 or k = 0, so c is kH or iW, which is below N, and those
    // entries are never negative.
    for (std::size_t k = 0; k < w; ++k) destination[k] = source[first[k]];
    for (std::size_t start = w; start < first.size(); start += w) {
        destination[start] = source[first[start]];
        for (std::size_t c = 1; c < w; ++c) destination[start + c] = read(first[start + c]) + source[second[start + c]];
    }
}

template <class T>
Result<ExecutorHandle<T>> Dct3Coprime<T>::create(ExecutorHandle<T> first, ExecutorHandle<T> second) {
    if (second->length() > first->length()) std::swap(first, second);
    const std::size_t w = first->length();
    const std::size_t h = second->length();
    if (std::gcd(w, h) != 1)
        assertion_failed("Internal error: co-prime DCT-III called on non-coprime dimensions " + std::to_string(w) +
                         "x" + std::to_string(h));
    const std::size_t inner_scratch = std::max(first->scratch_length(), second->scratch_length());
    auto maps = build_dct3_coprime_index_maps(w, h);
    if (!maps) return fail(maps.error());
    // Three work buffers' worth of N (it fits: N fits 31 bits), then the inner scratch.
    const std::size_t n = w * h;
    const auto scratch_length = checked_add(3 * n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(3 * n, inner_scratch));
    return make_executor<Dct3Coprime>(std::move(*maps), std::move(first), std::move(second), *scratch_length);
}

template <class T>
Dct3Coprime<T>::Dct3Coprime(Dct3CoprimeIndexMaps maps, ExecutorHandle<T> longer, ExecutorHandle<T> shorter,
                            std::size_t scratch_length)
    : maps_(std::move(maps)),
      longer_(std::move(longer)),
      shorter_(std::move(shorter)),
      transposer_(std::make_shared<const Transposer<T>>(static_cast<std::uint32_t>(longer_->length()),
                                                        static_cast<std::uint32_t>(shorter_->length()))),
      input_map_(std::make_shared<const Dct3CoprimeInputMap<T>>()),
      width_(longer_->length()),
      height_(shorter_->length()),
      n_(width_ * height_),
      longer_scratch_(longer_->scratch_length()),
      shorter_scratch_(shorter_->scratch_length()),
      scratch_length_(scratch_length) {}

template <class T>
Status Dct3Coprime<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    // Rows and columns take N samples each; the inner executors share what follows 2N, each cut to
    // its own length.
    const std::span<T> rows = scratch.first(n);
    const std::span<T> columns = scratch.subspan(n, n);
    const std::span<T> inner_scratch = scratch.subspan(2 * n);
    input_map_->map_inputs(input, rows, maps_.first, maps_.second, width_);
    // The inner transforms halve the head of every block; the doublings make up for it.
    for (std::size_t start = width_; start < n; start += width_) rows[start] = rows[start] * T(2);
    // One call covers all H rows of W; an inner failure returns at once, leaving output unwritten.
    if (auto status = longer_->execute_with_scratch(rows, inner_scratch.first(longer_scratch_)); !status)
        return status;
    transposer_->transpose(rows, columns);
    // start begins at 0 here, so all W transposed rows have their heads doubled, unlike in the
    // rows pass.
    for (std::size_t start = 0; start < n; start += height_) columns[start] = columns[start] * T(2);
    if (auto status = shorter_->execute_with_scratch(columns, inner_scratch.first(shorter_scratch_)); !status)
        return status;
    T* y = output.data();
    for (std::size_t i = 0; i < n; ++i) y[i] = columns[maps_.output[i]];
    return {};
}

template class Dct3CoprimeInputMap<float>;
template class Dct3CoprimeInputMap<double>;
template class Dct3Coprime<float>;
template class Dct3Coprime<double>;

}  // namespace velta
