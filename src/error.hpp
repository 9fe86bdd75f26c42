// The error value of every transform operation, and the result types built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velta {

enum class DctErrorKind : std::uint8_t {
    OutOfMemory,
    CantCreateUnderlyingFft,
    InvalidSizeMultiplier,
    SizeOverflow,
    FftError,
    ZeroSizedDct,
    ScratchBufferIsTooSmall,
    InvalidScratchSize,
    OutOfPlaceSizeDoesntMatch,
    MinimumPoints,
    OnlyEvenTransform,
};

// A tagged value: the kind, up to two sizes and one text, in the payload
// order of each variant. Copying an error never allocates (the text is
// shared and immutable), so an error passes up through planners and
// constructors also when memory is exhausted; and making one never throws:
// an error whose text cannot be stored is OutOfMemory of the text's bytes.
class DctError {
public:
    static DctError out_of_memory(std::size_t count) noexcept { return {DctErrorKind::OutOfMemory, count}; }
    static DctError cant_create_underlying_fft(std::string_view text) noexcept {
        return with_text(DctErrorKind::CantCreateUnderlyingFft, 0, text);
    }
    static DctError invalid_size_multiplier(std::size_t buffer_length, std::size_t n) noexcept {
        return {DctErrorKind::InvalidSizeMultiplier, buffer_length, n};
    }
    static DctError size_overflow(std::size_t a, std::size_t b) noexcept { return {DctErrorKind::SizeOverflow, a, b}; }
    static DctError fft_error(std::string_view text) noexcept { return with_text(DctErrorKind::FftError, 0, text); }
    static DctError zero_sized_dct() noexcept { return {DctErrorKind::ZeroSizedDct}; }
    static DctError scratch_buffer_is_too_small(std::size_t required, std::size_t given) noexcept {
        return {DctErrorKind::ScratchBufferIsTooSmall, required, given};
    }
    static DctError invalid_scratch_size(std::size_t required, std::size_t given) noexcept {
        return {DctErrorKind::InvalidScratchSize, required, given};
    }
    static DctError out_of_place_size_doesnt_match(std::size_t input_length, std::size_t output_length) noexcept {
        return {DctErrorKind::OutOfPlaceSizeDoesntMatch, input_length, output_length};
    }
    static DctError minimum_points(std::size_t minimum, std::string_view transform_name) noexcept {
        return with_text(DctErrorKind::MinimumPoints, minimum, transform_name);
    }
    static DctError only_even_transform(std::size_t length) noexcept {
        return {DctErrorKind::OnlyEvenTransform, length};
    }

    DctErrorKind kind() const { return kind_; }
    // The first and second size of the payload (0 where the variant has none).
    std::size_t first() const { return first_; }
    std::size_t second() const { return second_; }
    // The text of the payload (empty where the variant has none).
    std::string_view text() const { return text_ ? std::string_view(*text_) : std::string_view(); }

    // The user-facing text, as raised to Python.
    std::string message() const;
    // Variant name and payload, e.g. `InvalidSizeMultiplier(10, 4)`.
    std::string diagnostic(bool multiline = false) const;

    bool operator==(const DctError& other) const {
        return kind_ == other.kind_ && first_ == other.first_ && second_ == other.second_ && text() == other.text();
    }

private:
    DctError(DctErrorKind kind, std::size_t first = 0, std::size_t second = 0) noexcept
        : kind_(kind), first_(first), second_(second) {}
    static DctError with_text(DctErrorKind kind, std::size_t first, std::string_view text) noexcept;

    DctErrorKind kind_;
    std::size_t first_;
    std::size_t second_;
    std::shared_ptr<const std::string> text_;
};

template <class Value>
using Result = std::expected<Value, DctError>;
using Status = std::expected<void, DctError>;

inline std::unexpected<DctError> fail(DctError error) { return std::unexpected<DctError>(std::move(error)); }

// A broken internal precondition (a constructor handed an inner executor of
// the wrong length). Not a DctError: callers never cause it through the planners.
class AssertionFailure : public std::exception {
public:
    explicit AssertionFailure(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

[[noreturn]] void assertion_failed(std::string text);

}  // namespace velta
