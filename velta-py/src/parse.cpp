/*
 * Maps the kind, scaling and dtype texts of the Python face to the enums that select a plan. Kind
 * and scaling are matched without regard to ASCII case and raise ValueError with the caller-facing
 * text on a miss. Dtype is matched exactly and raises nothing.
 */
#include "parse.hpp"

#include <array>

#include "entry.hpp"

namespace velta::python {
namespace {

// Indexed by type number minus one, so the order must run from type 1 to type 8.
constexpr std::array<TransformType, 8> cosine_types = {
    TransformType::Dct1, TransformType::Dct2, TransformType::Dct3, TransformType::Dct4,
    TransformType::Dct5, TransformType::Dct6, TransformType::Dct7, TransformType::Dct8,
};
constexpr std::array<TransformType, 8> sine_types = {
    TransformType::Dst1, TransformType::Dst2, TransformType::Dst3, TransformType::Dst4,
    TransformType::Dst5, TransformType::Dst6, TransformType::Dst7, TransformType::Dst8,
};

// The type number after "dct"/"dst": one optional '+', then one or more
// decimal digits (leading zeros allowed) whose value stays within a byte.
std::optional<unsigned> parse_type_number(std::string_view digits) {
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // The cap also keeps the unsigned value from wrapping on long digit strings. Examples:
        // "0004" gives 4 and "+2" gives 2, while "256" fails here and is reported as unparseable
        // rather than out of range.
        if (value > 255) return std::nullopt;
    }
    return value;
}

}  // namespace

// Only ASCII A to Z change, so other bytes, including UTF-8 sequences, pass through untouched and
// the result does not depend on the locale.
std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<CanonicalKind> parse_kind(std::string_view text) {
    using Family = CanonicalKind::Family;
    const std::string lower = ascii_lower(text);
    if (lower == "imdct") return CanonicalKind{Family::Imdct};
    if (lower == "mdct") return CanonicalKind{Family::Mdct};
    // "type2" and "type4" are aliases for the cosine types 2 and 4.
    if (lower == "type2") return CanonicalKind{Family::Transform, TransformType::Dct2};
    if (lower == "type4") return CanonicalKind{Family::Transform, TransformType::Dct4};

    // substr clamps to the string's length, so a text shorter than three characters yields a
    // shorter prefix.
    const std::string_view prefix = std::string_view(lower).substr(0, 3);
    if (lower.size() < 3 || (prefix != "dct" && prefix != "dst")) {
        raise(PyExc_ValueError, "Unknown transform kind '" + std::string(text) +
                                    "'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'.");
        return std::nullopt;
    }
    const auto number = parse_type_number(std::string_view(lower).substr(3));
    if (!number) {
        raise(PyExc_ValueError, "Cannot parse type number from '" + std::string(text) + "'");
        return std::nullopt;
    }
    // "dct0" and "dst9" parse as numbers but are refused here as out of range.
    if (*number == 0 || *number > 8) {
        raise(PyExc_ValueError, "Type " + std::to_string(*number) + " out of range; supported types are 1\u20138");
        return std::nullopt;
    }
    const auto& types = prefix == "dct" ? cosine_types : sine_types;
    return CanonicalKind{Family::Transform, types[*number - 1]};
}

std::optional<Scaling> parse_scaling(std::string_view text) {
    const std::string lower = ascii_lower(text);
    if (lower == "none") return Scaling::None;
    if (lower == "scale") return Scaling::Scale;
    if (lower == "ortho") return Scaling::Ortho;
    // This message quotes the lowercased text, while the kind messages quote the text as given.
    raise(PyExc_ValueError, "Unknown scaling '" + lower + "'. Use 'none', 'scale', or 'ortho'.");
    return std::nullopt;
}

std::optional<Precision> parse_dtype(std::string_view text) {
    if (text == "f32" || text == "float32") return Precision::Single;
    if (text == "f64" || text == "float64") return Precision::Double;
    return std::nullopt;
}

}  // namespace velta::python
