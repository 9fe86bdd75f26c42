/*
 * Builds and runs the parts that the type-II and type-III forms of a split-radix step share.
 * build_split_radix_fields checks the two inner lengths and fills the N/4 twiddle table. It sizes
 * the scratch as N work samples plus the larger inner need, and looks up the strided forms before
 * the handles move into the result. The two run functions then drive the inner executors over a
 * block's layout. One runs a single block and returns the first failure; the other runs many
 * blocks at a stride and returns no status.
 */
#include "split_radix_fields.hpp"

#include <algorithm>

#include "assert_equal.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<SplitRadixFields<T>> build_split_radix_fields(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                                                     const char* length_message) {
    // Raised through assert_equal before anything is allocated, so a mismatch is an internal fault
    // rather than a returned error.
    assert_equal(half->length(), 2 * quarter->length(), length_message);
    SplitRadixFields<T> fields;
    // N/4 entries: for n = 16 that is 4 twiddles.
    auto table = try_allocate_table<Complex<T>>(n / 4);
    if (!table) return fail(table.error());
    // Each entry will hold the cosine and the negated sine that sincospi_table reports for index
    // j.
    fields.twiddles = std::move(*table);
    // sincospi at (f (-2)) / (4N), f = 2j+1, the quotient in double precision.
    sincospi_table<T>(n / 4, {.step = -4, .offset = -2, .denominator = 4 * static_cast<std::uint64_t>(n)},
                      [&](std::size_t j, SinCos<T> sc) { fields.twiddles[j] = {sc.cos, -sc.sin}; });
    fields.half_scratch = half->scratch_length();
    fields.quarter_scratch = quarter->scratch_length();
    // One scratch region serves both inner executors in turn, so only the larger of their needs is
    // added to the N work samples; for n = 16 with inner needs 8 and 0, that is 24.
    const std::size_t inner_scratch = std::max(fields.half_scratch, fields.quarter_scratch);
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    fields.scratch_length = *scratch_length;
    // Looked up while half and quarter still own their executors, because after the moves below
    // the parameters are empty; the pointers stay valid as long as fields holds the handles.
    fields.half_strided = strided_blocks(*half);
    fields.quarter_strided = strided_blocks(*quarter);
    fields.half = std::move(half);
    fields.quarter = std::move(quarter);
    fields.n = n;
    return fields;
}

template <class T>
Status run_split_radix_inners(const SplitRadixFields<T>& fields, T* w, T* scratch) {
    const std::size_t half = fields.n / 2;
    // The half executor runs first over w[0, N/2); if it fails, its status is returned and the
    // quarter executor never runs.
    if (auto status = fields.half->execute_with_scratch({w, half}, {scratch, fields.half_scratch}); !status)
        return status;
    // A span of N/2 handed to an executor of length N/4 covers both quarter blocks, w[N/2, 3N/4)
    // and w[3N/4, N); both runs start their scratch at the same place, since they never overlap in
    // time.
    return fields.quarter->execute_with_scratch({w + half, half}, {scratch, fields.quarter_scratch});
}

template <class T>
void run_split_radix_inners_strided(const SplitRadixFields<T>& fields, T* w, std::size_t count, std::size_t stride,
                                    T* scratch) {
    const std::size_t half = fields.n / 2;
    const std::size_t quarter = fields.n / 4;
    // Both strided pointers are dereferenced without a check, so this is only for fields whose
    // strided() holds; there is no status because strided executors cannot fail, and each of the
    // three calls gets the whole scratch in turn.
    fields.half_strided->transform_strided(w, count, stride, scratch);
    fields.quarter_strided->transform_strided(w + half, count, stride, scratch);
    // The two quarter blocks go in separate calls with the same count and stride, at offsets N/2
    // and 3N/4 within every layout.
    fields.quarter_strided->transform_strided(w + half + quarter, count, stride, scratch);
}

// Instantiated here for float and double to match the header's extern declarations.
template Result<SplitRadixFields<float>> build_split_radix_fields(std::size_t, ExecutorHandle<float>,
                                                                  ExecutorHandle<float>, const char*);
template Result<SplitRadixFields<double>> build_split_radix_fields(std::size_t, ExecutorHandle<double>,
                                                                   ExecutorHandle<double>, const char*);
template Status run_split_radix_inners(const SplitRadixFields<float>&, float*, float*);
template Status run_split_radix_inners(const SplitRadixFields<double>&, double*, double*);
template void run_split_radix_inners_strided(const SplitRadixFields<float>&, float*, std::size_t, std::size_t,
                                             float*);
template void run_split_radix_inners_strided(const SplitRadixFields<double>&, double*, std::size_t, std::size_t,
                                             double*);

}  // namespace velta
