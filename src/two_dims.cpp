#include "two_dims.hpp"

#include <algorithm>
#include <limits>

#include "batch.hpp"

namespace velta {

namespace {

// The column pass runs band by band: each band of rows of the transposed
// image is transposed just before its columns are transformed, while it is
// still in cache. A band is about 64 KiB, a small part of a core's L2, and at
// least one 64-byte line of each source row.
template <class T>
std::uint32_t band_rows(std::size_t width, std::size_t height) {
    constexpr std::size_t line = 64 / sizeof(T);
    constexpr std::size_t band_elements = 65536 / sizeof(T);
    const std::size_t rows = std::max(line, band_elements / height / line * line);
    return static_cast<std::uint32_t>(std::min(rows, width));
}

}  // namespace

template <class T>
TwoDims<T>::TwoDims(ExecutorHandle<T> rows, ExecutorHandle<T> columns, std::uint32_t width, std::uint32_t height,
                    std::uint32_t row_scratch, std::uint32_t column_scratch)
    : rows_(std::move(rows)),
      columns_(std::move(columns)),
      transposer_(width, height),
      width_(width),
      height_(height),
      row_scratch_(row_scratch),
      column_scratch_(column_scratch),
      image_length_(width * height),
      scratch_length_(width * height + std::max(row_scratch, column_scratch)),
      band_(band_rows<T>(width, height)) {}

template <class T>
Result<Executor2DHandle<T>> TwoDims<T>::create(ExecutorHandle<T> rows, ExecutorHandle<T> columns) {
    // The handles are released on every failure path as they go out of scope.
    const std::size_t w = rows->length();
    const std::size_t h = columns->length();
    if (w == 0 || h == 0) return fail(DctError::zero_sized_dct());
    // The limits are the 32-bit ones on every platform, so all builds agree.
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    const auto image = checked_mul(w, h);
    if (!image || *image > limit) return fail(DctError::size_overflow(w, h));
    const std::size_t sw = rows->scratch_length();
    const std::size_t sh = columns->scratch_length();
    const std::size_t m = std::max(sw, sh);
    const auto total = checked_add(*image, m);
    if (!total || *total > limit) return fail(DctError::size_overflow(*image, m));
    return make_executor<TwoDims>(std::move(rows), std::move(columns), static_cast<std::uint32_t>(w),
                                  static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(sw),
                                  static_cast<std::uint32_t>(sh));
}

template <class T>
Status TwoDims<T>::execute(std::span<T> data) const {
    return with_scratch<T>(scratch_length_,
                           [&](std::span<T> scratch) { return execute_with_scratch(data, scratch); });
}

template <class T>
Status TwoDims<T>::execute_with_scratch(std::span<T> data, std::span<T> scratch) const {
    const std::size_t image = image_length_;
    if (auto checked = check_in_place(data.size(), image, scratch.size(), scratch_length_); !checked) return checked;
    const auto rows_out = scratch.subspan(0, image);
    const auto row_scratch = scratch.subspan(image, row_scratch_);
    const auto column_scratch = scratch.subspan(image, column_scratch_);
    const std::size_t h = height_;
    for (std::size_t start = 0; start < data.size(); start += image) {
        const auto picture = data.subspan(start, image);
        auto status = rows_->execute_out_of_place_with_scratch(picture, rows_out, row_scratch);
        if (!status) return status;
        for (std::uint32_t first = 0; first < width_; first += band_) {
            const std::uint32_t count = std::min(band_, width_ - first);
            transposer_.transpose_rows(rows_out, picture, first, count);
            status = columns_->execute_with_scratch(picture.subspan(first * h, count * h), column_scratch);
            if (!status) {
                // The image then holds the transposed row results beyond the failing band too.
                transposer_.transpose_rows(rows_out, picture, first + count, width_ - first - count);
                return status;
            }
        }
    }
    return {};
}

template class TwoDims<float>;
template class TwoDims<double>;

}  // namespace velta
