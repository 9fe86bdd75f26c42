/*
 * Checks each DctError factory for its kind, its ordinal in DctErrorKind, its user message, and
 * its one-line and multi-line diagnostic forms. It then checks how text payloads are escaped, how
 * equality treats kind and payload, and that assertion_failed throws an AssertionFailure carrying
 * its text. The diagnostic form is the kind name followed by the payload in parentheses, with
 * strings quoted and escaped.
 */
#include <gtest/gtest.h>

#include <string>

#include "error.hpp"

namespace {

using velta::DctError;
using velta::DctErrorKind;

// One expected row: the error, its kind, and its three renderings.
struct ErrorCase {
    DctError error;
    DctErrorKind kind;
    const char* message;
    const char* diagnostic;
    // diagnostic(true) puts each payload on its own line, indented four spaces, with a trailing
    // comma. A kind without payload, such as ZeroSizedDct, renders the same in both forms.
    const char* multiline;
};

TEST(DctError, MessagesAndDiagnostics) {
    // Rows follow the declared order of DctErrorKind, which the ordinal check depends on.
    // invalid_scratch_size and scratch_buffer_is_too_small share one message and differ only in
    // kind and diagnostic.
    const ErrorCase cases[] = {
        {DctError::out_of_memory(5), DctErrorKind::OutOfMemory, "Cannot allocate 5 bytes to vector", "OutOfMemory(5)",
         "OutOfMemory(\n    5,\n)"},
        {DctError::cant_create_underlying_fft("no plan for 7"), DctErrorKind::CantCreateUnderlyingFft, "no plan for 7",
         "CantCreateUnderlyingFft(\"no plan for 7\")", "CantCreateUnderlyingFft(\n    \"no plan for 7\",\n)"},
        {DctError::invalid_size_multiplier(10, 4), DctErrorKind::InvalidSizeMultiplier,
         "Size 10 is assumed to be multiplier of 4 to execute many DFT, but it wasn't", "InvalidSizeMultiplier(10, 4)",
         "InvalidSizeMultiplier(\n    10,\n    4,\n)"},
        {DctError::size_overflow(65536, 4294967295u), DctErrorKind::SizeOverflow,
         "Transform size calculation overflowed for 65536 and 4294967295", "SizeOverflow(65536, 4294967295)",
         "SizeOverflow(\n    65536,\n    4294967295,\n)"},
        {DctError::fft_error("engine broke"), DctErrorKind::FftError, "Underlying fft error engine broke",
         "FftError(\"engine broke\")", "FftError(\n    \"engine broke\",\n)"},
        {DctError::zero_sized_dct(), DctErrorKind::ZeroSizedDct, "Zero sized DCT is not allowed", "ZeroSizedDct",
         "ZeroSizedDct"},
        {DctError::scratch_buffer_is_too_small(12, 4), DctErrorKind::ScratchBufferIsTooSmall,
         "Scratch is expected to be at least 12 bytes, but was 4", "ScratchBufferIsTooSmall(12, 4)",
         "ScratchBufferIsTooSmall(\n    12,\n    4,\n)"},
        {DctError::invalid_scratch_size(12, 4), DctErrorKind::InvalidScratchSize,
         "Scratch is expected to be at least 12 bytes, but was 4", "InvalidScratchSize(12, 4)",
         "InvalidScratchSize(\n    12,\n    4,\n)"},
        {DctError::out_of_place_size_doesnt_match(8, 4), DctErrorKind::OutOfPlaceSizeDoesntMatch,
         "Input and output sizes doesn't match 8 vs 4", "OutOfPlaceSizeDoesntMatch(8, 4)",
         "OutOfPlaceSizeDoesntMatch(\n    8,\n    4,\n)"},
        // The message puts the name first, the diagnostic the minimum first.
        {DctError::minimum_points(2, "DCT-I"), DctErrorKind::MinimumPoints, "DCT-I requires at least 2 points",
         "MinimumPoints(2, \"DCT-I\")", "MinimumPoints(\n    2,\n    \"DCT-I\",\n)"},
        {DctError::only_even_transform(5), DctErrorKind::OnlyEvenTransform,
         "Transform function must have even length, but received 5", "OnlyEvenTransform(5)",
         "OnlyEvenTransform(\n    5,\n)"},
    };
    int ordinal = 0;
    for (const auto& c : cases) {
        // Labels any failure with the row's one-line diagnostic.
        SCOPED_TRACE(c.diagnostic);
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(static_cast<int>(c.error.kind()), ordinal++) << "variants keep their declared order";
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.diagnostic(), c.diagnostic);
        EXPECT_EQ(c.error.diagnostic(true), c.multiline);
    }
}

// Texts are shown unchanged in messages and escaped in the diagnostic form.
TEST(DctError, TextsEscapedOnlyInDiagnostics) {
    // Covers a quote, a backslash, a tab, a newline, a C0 control byte and a two-byte UTF-8
    // letter.
    const std::string text = "say \"hi\" \\ tab\there\nline\x01 \xc3\xa9";
    const DctError fft = DctError::fft_error(text);
    EXPECT_EQ(fft.message(), "Underlying fft error " + text);
    EXPECT_EQ(fft.diagnostic(), "FftError(\"say \\\"hi\\\" \\\\ tab\\there\\nline\\u{1} \xc3\xa9\")");
    const DctError plan = DctError::cant_create_underlying_fft(text);
    EXPECT_EQ(plan.message(), text);
    EXPECT_EQ(plan.diagnostic(true), "CantCreateUnderlyingFft(\n    \"say \\\"hi\\\" \\\\ tab\\there\\nline\\u{1} \xc3\xa9\",\n)");
    // An empty text yields an empty message, with nothing added around it.
    EXPECT_EQ(DctError::cant_create_underlying_fft("").message(), "");
    // DEL and the C1 controls (U+0085 is 0xC2 0x85 in UTF-8) are control characters too.
    EXPECT_EQ(DctError::fft_error("a\x7f b\xc2\x85 c\xc2\xa0").diagnostic(),
              "FftError(\"a\\u{7f} b\\u{85} c\xc2\xa0\")");
}

TEST(DctError, EqualityComparesKindAndPayload) {
    EXPECT_EQ(DctError::invalid_size_multiplier(9, 4), DctError::invalid_size_multiplier(9, 4));
    // Payload order counts, so (9, 4) and (4, 9) are unequal.
    EXPECT_NE(DctError::invalid_size_multiplier(9, 4), DctError::invalid_size_multiplier(4, 9));
    // The same payload under different kinds is unequal.
    EXPECT_NE(DctError::invalid_scratch_size(3, 2), DctError::scratch_buffer_is_too_small(3, 2));
    EXPECT_NE(DctError::fft_error("a"), DctError::fft_error("b"));
    EXPECT_NE(DctError::fft_error("a"), DctError::cant_create_underlying_fft("a"));
}

TEST(DctError, AssertionFailureCarriesItsText) {
    try {
        // Reaching FAIL would mean assertion_failed returned instead of throwing.
        velta::assertion_failed("fixed text");
        FAIL() << "assertion_failed returned";
    } catch (const velta::AssertionFailure& failure) {
        EXPECT_STREQ(failure.what(), "fixed text");
    }
}

}  // namespace
