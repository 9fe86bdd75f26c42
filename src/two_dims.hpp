// A separable 2-D transform: a row executor of length W and a column executor
// of length H over row-major images of H rows of W. The result is left
// transposed: W rows of H (frequency of the row transform is the slow index).
#pragma once

#include <cstdint>
#include <memory>

#include "executor.hpp"
#include "transpose.hpp"

namespace velta {

template <class T>
class DctExecutor2D {
public:
    virtual ~DctExecutor2D() = default;
    virtual Status execute(std::span<T> data) const = 0;
    virtual Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const = 0;
    virtual std::size_t width() const = 0;
    virtual std::size_t height() const = 0;
    virtual std::size_t scratch_length() const = 0;
};

template <class T>
using Executor2DHandle = std::shared_ptr<const DctExecutor2D<T>>;

template <class T>
class TwoDims final : public DctExecutor2D<T> {
public:
    // Takes both handles; fails with ZeroSizedDct or SizeOverflow when the image
    // or its scratch would not fit the 32-bit sizes of the smallest target, and
    // with OutOfMemory when the object cannot be had.
    static Result<Executor2DHandle<T>> create(ExecutorHandle<T> rows, ExecutorHandle<T> columns);

    // Built by create, once the sizes are checked.
    TwoDims(ExecutorHandle<T> rows, ExecutorHandle<T> columns, std::uint32_t width, std::uint32_t height,
            std::uint32_t row_scratch, std::uint32_t column_scratch);

    Status execute(std::span<T> data) const override;
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override;
    std::size_t width() const override { return width_; }
    std::size_t height() const override { return height_; }
    std::size_t scratch_length() const override { return scratch_length_; }

    // Releases the row executor, then the column executor, then the transposer.
    ~TwoDims() override {
        rows_.reset();
        columns_.reset();
    }

private:
    ExecutorHandle<T> rows_;
    ExecutorHandle<T> columns_;
    Transposer<T> transposer_;
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t row_scratch_;
    std::uint32_t column_scratch_;
    std::uint32_t image_length_;
    std::uint32_t scratch_length_;
    std::uint32_t band_;  // rows of the transposed image per column call
};

extern template class TwoDims<float>;
extern template class TwoDims<double>;

}  // namespace velta
