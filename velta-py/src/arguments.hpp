// Taking the arguments of an entry by its parameter list, positionally or by
// keyword, and converting them with the parameter named in any failure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "entry.hpp"

namespace velta::python {

// `function` is the name the interpreter-style TypeErrors show; the first
// `required` parameters must be given.
template <std::size_t Count>
struct Parameters {
    const char* function;
    std::array<const char*, Count> names;
    std::size_t required;
};

namespace detail {
bool unpack(const char* function, std::span<const char* const> names, std::size_t required, PyObject* const* args,
            std::size_t positional, PyObject* keyword_names, PyObject* keyword_dict, std::span<PyObject*> values);
}  // namespace detail

// Borrowed argument objects, nullptr for an absent optional one; nullopt with
// TypeError raised when the call does not fit the parameter list.
template <std::size_t Count>
std::optional<std::array<PyObject*, Count>> unpack_fastcall(const Parameters<Count>& parameters,
                                                            PyObject* const* args, std::size_t positional,
                                                            PyObject* keyword_names) {
    std::array<PyObject*, Count> values{};
    if (!detail::unpack(parameters.function, parameters.names, parameters.required, args, positional, keyword_names,
                        nullptr, values))
        return std::nullopt;
    return values;
}

template <std::size_t Count>
std::optional<std::array<PyObject*, Count>> unpack_tuple(const Parameters<Count>& parameters, PyObject* args,
                                                         PyObject* keywords) {
    std::array<PyObject*, Count> values{};
    if (!detail::unpack(parameters.function, parameters.names, parameters.required, PySequence_Fast_ITEMS(args),
                        static_cast<std::size_t>(PyTuple_GET_SIZE(args)), nullptr, keywords, values))
        return std::nullopt;
    return values;
}

// A str argument as its UTF-8 bytes (valid while the argument lives).
std::optional<std::string_view> text_argument(PyObject* object, const char* parameter);
// An integer argument (through __index__) read as unsigned 64 bits, then as a size.
std::optional<std::size_t> length_argument(PyObject* object, const char* parameter);
// An instance of `type`, whose name the TypeError shows.
bool check_instance_argument(PyObject* object, PyTypeObject* type, const char* type_name, const char* parameter);

}  // namespace velta::python
