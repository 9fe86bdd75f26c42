/*
 * Builds the index tables of the co-prime DCT-II and runs it. build_coprime_index_maps fills a
 * gather table, two signed term tables and a scatter table, each of N = L*S entries. create orders
 * the inner executors by length, checks that they are co-prime and passes the tables on.
 * transform_block gathers the input into u and runs the shorter transform. It then transposes u
 * into v and runs the longer transform, and Dct2CoprimeOutputMap writes each output from one or
 * two signed values of v.
 */
#include "coprime.hpp"

#include <algorithm>
#include <numeric>
#include <string>

#include "util.hpp"

namespace velta {
namespace {

// The index of t in the sequence 0, 1, ..., c-1, c-1, ..., 1, 0 (t < 2c).
std::uint64_t fold(std::uint64_t t, std::uint64_t c) { return t < c ? t : 2 * c - 1 - t; }

}  // namespace

Result<CoprimeIndexMaps> build_coprime_index_maps(std::uint32_t longer, std::uint32_t shorter) {
    const std::uint64_t l = longer;
    const std::uint64_t s = shorter;
    const std::uint64_t n = l * s;
    CoprimeIndexMaps maps;
    // A failure releases the tables already made.
    auto input_index = try_allocate<std::uint32_t>(n);
    // Each failure reports OutOfMemory with the entry count N rather than a byte count.
    if (!input_index) return fail(DctError::out_of_memory(n));
    auto term_a = try_allocate<std::int32_t>(n);
    if (!term_a) return fail(DctError::out_of_memory(n));
    auto term_b = try_allocate<std::int32_t>(n);
    if (!term_b) return fail(DctError::out_of_memory(n));
    auto output_index = try_allocate<std::uint32_t>(n);
    if (!output_index) return fail(DctError::out_of_memory(n));
    maps.input_index = std::move(*input_index);
    maps.term_a = std::move(*term_a);
    maps.term_b = std::move(*term_b);
    maps.output_index = std::move(*output_index);

    // Sample m lands in row fold(m mod 2L, L), column fold(m mod 2S, S) of L rows of S; for
    // example, L = 3, S = 2 gives u = (x0, x5, x4, x1, x3, x2).
    for (std::uint64_t m = 0; m < n; ++m)
        maps.input_index[fold(m % (2 * s), s) + s * fold(m % (2 * l), l)] = static_cast<std::uint32_t>(m);

    // Position p = k2 L + k1 of the second-pass result holds half the sum of
    // X(k2 L + k1 S) and X(k2 L - k1 S), X extended evenly about 0 and oddly about N.
    auto provisional_a = [&](std::uint64_t k2, std::uint64_t k1) -> std::int64_t {
        const std::int64_t sum = static_cast<std::int64_t>(k2 * l + k1 * s);
        // A sum at or past N becomes sum - 2N, a negative mark for the odd extension; for example,
        // L = 3, S = 2, k2 = 1, k1 = 2 gives 7 - 12 = -5.
        return sum < static_cast<std::int64_t>(n) ? sum : sum - 2 * static_cast<std::int64_t>(n);
    };
    auto provisional_b = [&](std::uint64_t k2, std::uint64_t k1) -> std::int64_t {
        const std::int64_t difference = static_cast<std::int64_t>(k1 * s) - static_cast<std::int64_t>(k2 * l);
        return difference < 0 ? -difference : difference;
    };

    // Positions with both k1 and k2 nonzero take b as their output index for the first half in
    // scan order and |a| for the rest; for L = 3, S = 2 the table becomes (0, 2, 4, 3, 1, 5).
    const std::uint64_t inner_count = (l - 1) * (s - 1);
    std::uint64_t g = 0;
    for (std::uint64_t k2 = 0; k2 < s; ++k2) {
        for (std::uint64_t k1 = 0; k1 < l; ++k1) {
            const std::int64_t a = provisional_a(k2, k1);
            std::int64_t index;
            // Here a is never negative: k1 S is at most (L-1) S and k2 L at most (S-1) L, both
            // below N.
            if (k2 == 0 || k1 == 0) {
                index = a;
            } else {
                index = g < inner_count / 2 ? provisional_b(k2, k1) : (a < 0 ? -a : a);
                ++g;
            }
            maps.output_index[k2 * l + k1] = static_cast<std::uint32_t>(index);
        }
    }

    auto inverse = try_allocate<std::uint32_t>(n);
    if (!inverse) return fail(DctError::out_of_memory(n));
    Table<std::uint32_t>& position = *inverse;
    for (std::uint64_t p = 0; p < n; ++p) position[maps.output_index[p]] = static_cast<std::uint32_t>(p);

    for (std::uint64_t k2 = 0; k2 < s; ++k2) {
        for (std::uint64_t k1 = 0; k1 < l; ++k1) {
            const std::uint64_t p = k2 * l + k1;
            const std::int64_t a = provisional_a(k2, k1);
            // A negative a keeps its sign through the lookup; for L = 3, S = 2, p = 5 gets term_a
            // = -5 and term_b = 4.
            maps.term_a[p] = a >= 0 ? static_cast<std::int32_t>(position[a]) : -static_cast<std::int32_t>(position[-a]);
            maps.term_b[p] = static_cast<std::int32_t>(position[provisional_b(k2, k1)]);
        }
    }

    // Sign the two terms so that their unwanted halves cancel.
    for (std::uint64_t p = 0; p < n; ++p) {
        std::int32_t& a = maps.term_a[p];
        std::int32_t& b = maps.term_b[p];
        // Equal terms occur on the first row and first column, where b is |a| of a non-negative a;
        // only term_a is read there.
        if (b == a) continue;
        // For L = 3, S = 2, p = 4 has b = p and gets a = 5, while p = 5 keeps (-5, 4), so X1 = v5
        // + v4 and X5 = v4 - v5.
        if (b == static_cast<std::int32_t>(p)) {
            a = a < 0 ? -a : a;
        } else if (a >= 0) {
            b = -b;
        }
    }
    return maps;
}

template <class T>
void Dct2CoprimeOutputMap<T>::map_outputs(std::span<const T> v, std::span<T> destination,
                                          std::span<const std::uint32_t> output_index,
                                          std::span<const std::int32_t> term_a, std::span<const std::int32_t> term_b,
                                          std::size_t row_length) const {
    const std::size_t l = row_length;
    // Fewer than one full row of entries in any table is an assertion failure, since the first row
    // is written before the row count is known.
    if (l == 0 || output_index.size() < l || term_a.size() < l || term_b.size() < l)
        assertion_failed("co-prime output tables must hold at least one row of " + std::to_string(l) + " entries");
    auto value = [v](std::int32_t q) { return q >= 0 ? v[q] : -v[-q]; };
    for (std::size_t p = 0; p < l; ++p) destination[output_index[p]] = v[term_a[p]];
    const std::size_t rows = std::min({output_index.size(), term_a.size(), term_b.size()}) / l;
    for (std::size_t row = 1; row < rows; ++row) {
        const std::size_t first = row * l;
        // Like the whole first row, each row's first entry is read from v[term_a] with no sign
        // applied.
        destination[output_index[first]] = v[term_a[first]];
        for (std::size_t p = first + 1; p < first + l; ++p)
            destination[output_index[p]] = value(term_a[p]) + value(term_b[p]);
    }
}

template <class T>
Result<ExecutorHandle<T>> Dct2Coprime<T>::create(ExecutorHandle<T> first, ExecutorHandle<T> second) {
    // Equal lengths keep first as the longer; co-prime equal lengths can only both be 1.
    const bool first_longer = first->length() >= second->length();
    ExecutorHandle<T> longer = first_longer ? std::move(first) : std::move(second);
    ExecutorHandle<T> shorter = first_longer ? std::move(second) : std::move(first);
    const std::size_t l = longer->length();
    const std::size_t s = shorter->length();
    if (std::gcd(l, s) != 1)
        assertion_failed("This is an internal configuration error, co-prime algorithm is called on numbers " +
                         std::to_string(l) + "x" + std::to_string(s) + " that are not relatively primes");
    auto maps = build_coprime_index_maps(static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(s));
    if (!maps) return fail(maps.error());
    return make_executor<Dct2Coprime<T>>(std::move(*maps), std::move(longer), std::move(shorter));
}

// The transposer takes width S and height L: u holds L rows of S, so v holds S rows of L for the
// longer transform.
template <class T>
Dct2Coprime<T>::Dct2Coprime(CoprimeIndexMaps maps, ExecutorHandle<T> longer, ExecutorHandle<T> shorter)
    : maps_(std::move(maps)),
      longer_(std::move(longer)),
      longer_scratch_(longer_->scratch_length()),
      shorter_(std::move(shorter)),
      shorter_scratch_(shorter_->scratch_length()),
      transposer_(std::make_shared<const Transposer<T>>(static_cast<std::uint32_t>(shorter_->length()),
                                                        static_cast<std::uint32_t>(longer_->length()))),
      output_map_(std::make_shared<const Dct2CoprimeOutputMap<T>>()),
      row_length_(longer_->length()),
      n_(longer_->length() * shorter_->length()) {}

template <class T>
std::size_t Dct2Coprime<T>::scratch_length() const {
    // For example, N = 6 with inner scratches of 4 and 10 asks for 12 + 10 = 22 samples.
    return 2 * n_ + std::max(longer_scratch_, shorter_scratch_);
}

template <class T>
Status Dct2Coprime<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::span<T> u = scratch.first(n);
    // The transposition reads u and writes v, so the two take separate N-sample regions.
    const std::span<T> v = scratch.subspan(n, n);
    const std::span<T> inner_scratch = scratch.subspan(2 * n);
    for (std::size_t k = 0; k < n; ++k) u[k] = input[maps_.input_index[k]];
    // Both inner executors get a prefix of the same region, each exactly its own scratch length,
    // as they run in turn.
    if (auto status = shorter_->execute_with_scratch(u, inner_scratch.first(shorter_scratch_)); !status) return status;
    transposer_->transpose(u, v);
    if (auto status = longer_->execute_with_scratch(v, inner_scratch.first(longer_scratch_)); !status) return status;
    output_map_->map_outputs(v, output, maps_.output_index, maps_.term_a, maps_.term_b, row_length_);
    return {};
}

template class Dct2CoprimeOutputMap<float>;
template class Dct2CoprimeOutputMap<double>;
template class Dct2Coprime<float>;
template class Dct2Coprime<double>;

}  // namespace velta
