/*
 * Turns a DctError into its user-facing message and into a diagnostic string of variant name and
 * payload, and builds the errors that carry text. A text-carrying error that cannot store its text
 * becomes OutOfMemory, so making an error never throws. Texts in diagnostics are quoted with
 * escapes so that control bytes show up visibly. Failed internal assertions leave through an
 * AssertionFailure exception.
 */
#include "error.hpp"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace velta {
namespace {

// The enumerator's own spelling, which heads every diagnostic; the empty string after the switch
// is reached only for a value outside the enumerators.
constexpr const char* variant_name(DctErrorKind kind) {
    switch (kind) {
        case DctErrorKind::OutOfMemory: return "OutOfMemory";
        case DctErrorKind::CantCreateUnderlyingFft: return "CantCreateUnderlyingFft";
        case DctErrorKind::InvalidSizeMultiplier: return "InvalidSizeMultiplier";
        case DctErrorKind::SizeOverflow: return "SizeOverflow";
        case DctErrorKind::FftError: return "FftError";
        case DctErrorKind::ZeroSizedDct: return "ZeroSizedDct";
        case DctErrorKind::ScratchBufferIsTooSmall: return "ScratchBufferIsTooSmall";
        case DctErrorKind::InvalidScratchSize: return "InvalidScratchSize";
        case DctErrorKind::OutOfPlaceSizeDoesntMatch: return "OutOfPlaceSizeDoesntMatch";
        case DctErrorKind::MinimumPoints: return "MinimumPoints";
        case DctErrorKind::OnlyEvenTransform: return "OnlyEvenTransform";
    }
    return "";
}

std::string unicode_escape(unsigned code) {
    char escaped[16];
    std::snprintf(escaped, sizeof escaped, "\\u{%x}", code);
    return escaped;
}

// Double-quoted, with backslash escapes for quotes, backslashes and control
// characters (C0, DEL, and the C1 range U+0080..U+009F, which UTF-8 encodes as
// 0xC2 0x80..0x9F).
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                out += unicode_escape(next);
                ++i;
                continue;
            }
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // All other bytes of 0x80 and above pass through, so the rest of a UTF-8 text
                // stays as it was.
                if (c < 0x20 || c == 0x7f) {
                    out += unicode_escape(c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string num(std::size_t value) { return std::to_string(value); }

}  // namespace

// make_shared may throw bad_alloc, caught here to keep the function noexcept; the fallback loses
// kind and sizes and counts the text's bytes, for example a 40-byte name gives OutOfMemory(40).
DctError DctError::with_text(DctErrorKind kind, std::size_t first, std::string_view text) noexcept {
    try {
        DctError error(kind, first);
        error.text_ = std::make_shared<const std::string>(text);
        return error;
    } catch (const std::bad_alloc&) {
        return out_of_memory(text.size());
    }
}

std::string DctError::message() const {
    switch (kind_) {
        case DctErrorKind::OutOfMemory: return "Cannot allocate " + num(first_) + " bytes to vector";
        case DctErrorKind::CantCreateUnderlyingFft: return std::string(text());
        case DctErrorKind::InvalidSizeMultiplier:
            return "Size " + num(first_) + " is assumed to be multiplier of " + num(second_) +
                   " to execute many DFT, but it wasn't";
        case DctErrorKind::SizeOverflow:
            return "Transform size calculation overflowed for " + num(first_) + " and " + num(second_);
        case DctErrorKind::FftError: return "Underlying fft error " + std::string(text());
        case DctErrorKind::ZeroSizedDct: return "Zero sized DCT is not allowed";
        case DctErrorKind::ScratchBufferIsTooSmall:
        case DctErrorKind::InvalidScratchSize:
            // Both scratch variants share one wording, first_ being the required length and
            // second_ the given one.
            return "Scratch is expected to be at least " + num(first_) + " bytes, but was " + num(second_);
        case DctErrorKind::OutOfPlaceSizeDoesntMatch:
            return "Input and output sizes doesn't match " + num(first_) + " vs " + num(second_);
        case DctErrorKind::MinimumPoints: return std::string(text()) + " requires at least " + num(first_) + " points";
        case DctErrorKind::OnlyEvenTransform:
            return "Transform function must have even length, but received " + num(first_);
    }
    return {};
}

// Variants without a case of their own carry two sizes. ZeroSizedDct has no fields and prints its
// bare name, and multiline output puts each field on its own indented line with a trailing comma.
std::string DctError::diagnostic(bool multiline) const {
    std::vector<std::string> fields;
    switch (kind_) {
        case DctErrorKind::ZeroSizedDct: break;
        case DctErrorKind::OutOfMemory:
        case DctErrorKind::OnlyEvenTransform: fields = {num(first_)}; break;
        case DctErrorKind::CantCreateUnderlyingFft:
        case DctErrorKind::FftError: fields = {quoted(text())}; break;
        case DctErrorKind::MinimumPoints: fields = {num(first_), quoted(text())}; break;
        default: fields = {num(first_), num(second_)};
    }
    std::string out = variant_name(kind_);
    if (fields.empty()) return out;
    if (multiline) {
        out += "(\n";
        for (const auto& field : fields) out += "    " + field + ",\n";
        return out + ")";
    }
    out += "(";
    // The separator goes only between fields, so InvalidSizeMultiplier(10, 4) has no trailing
    // comma.
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ", " : "") + fields[i];
    return out + ")";
}

// Defined out of line behind the header's [[noreturn]] declaration; the text is moved into the
// exception.
void assertion_failed(std::string text) { throw AssertionFailure(std::move(text)); }

}  // namespace velta
