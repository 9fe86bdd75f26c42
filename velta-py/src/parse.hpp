// The kind, scaling and dtype texts of the Python face and what they select.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "executor.hpp"
#include "scaling.hpp"

namespace velta::python {

enum class Precision : std::uint8_t { Single, Double };

// A parsed kind: one of the sixteen typed transforms, or the MDCT/IMDCT,
// which have constructors of their own and take no scaling.
struct CanonicalKind {
    enum class Family : std::uint8_t { Transform, Mdct, Imdct };
    Family family = Family::Transform;
    TransformType type = TransformType::Dct2;

    bool changes_length() const { return family != Family::Transform; }
};

// Each raises ValueError with the caller-facing text and returns nullopt on a miss.
std::optional<CanonicalKind> parse_kind(std::string_view text);
std::optional<Scaling> parse_scaling(std::string_view text);
// No exception: each entry words its own dtype message.
std::optional<Precision> parse_dtype(std::string_view text);

std::string ascii_lower(std::string_view text);

}  // namespace velta::python
