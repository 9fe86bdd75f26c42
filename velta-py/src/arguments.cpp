/*
 * Unpacks the arguments of Python-facing entry points against a fixed parameter list, then
 * converts single arguments to strings, sizes or instance checks. `detail::unpack` fills slots by
 * position first, then by keyword, from either a fastcall names tuple or a keyword dict. It
 * rejects unknown or duplicate names and any missing required slot. Each converter that fails
 * raises a TypeError or OverflowError, or keeps the one CPython set, then calls
 * `add_parameter_note` with the parameter's name.
 */
#include "arguments.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace velta::python {
namespace {

// None gets its own message; if `PyType_GetName` fails, no TypeError is formatted and its own
// error stays set.
std::nullptr_t raise_wrong_type(PyObject* object, const char* expected) {
    if (object == Py_None) {
        PyErr_Format(PyExc_TypeError, "'None' is not an instance of '%s'", expected);
        return nullptr;
    }
    Ref name(PyType_GetName(Py_TYPE(object)));
    if (name) PyErr_Format(PyExc_TypeError, "'%U' object is not an instance of '%s'", name.get(), expected);
    return nullptr;
}

// Places one keyword argument; false with TypeError raised when it is unknown
// or already given.
bool place_keyword(const char* function, std::span<const char* const> names, PyObject* key, PyObject* value,
                   std::span<PyObject*> values) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A key that is not a str never matches, so it falls through to the "unexpected keyword"
        // error.
        if (!PyUnicode_Check(key) || PyUnicode_CompareWithASCIIString(key, names[i]) != 0) continue;
        // A slot already filled by position is rejected rather than overwritten.
        if (values[i]) {
            PyErr_Format(PyExc_TypeError, "argument for %s() given by name ('%s') and position (%zu)", function,
                         names[i], i + 1);
            return false;
        }
        values[i] = value;
        return true;
    }
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", function, key);
    return false;
}

}  // namespace

namespace detail {

bool unpack(const char* function, std::span<const char* const> names, std::size_t required, PyObject* const* args,
            std::size_t positional, PyObject* keyword_names, PyObject* keyword_dict, std::span<PyObject*> values) {
    // "exactly" appears only when every parameter is required; with 3 names, all required, and 4
    // given, the message reads "takes exactly 3 positional arguments (4 given)".
    if (positional > names.size()) {
        PyErr_Format(PyExc_TypeError, "%s() takes %s %zu positional argument%s (%zu given)", function,
                     required == names.size() ? "exactly" : "at most", names.size(), names.size() == 1 ? "" : "s",
                     positional);
        return false;
    }
    for (std::size_t i = 0; i < positional; ++i) values[i] = args[i];

    if (keyword_names) {
        // In fastcall form the keyword values follow the positional ones in `args`, so name k
        // pairs with `args[positional + k]`.
        const Py_ssize_t count = PyTuple_GET_SIZE(keyword_names);
        for (Py_ssize_t k = 0; k < count; ++k)
            if (!place_keyword(function, names, PyTuple_GET_ITEM(keyword_names, k), args[positional + k], values))
                return false;
    }
    if (keyword_dict) {
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        while (PyDict_Next(keyword_dict, &position, &key, &value))
            if (!place_keyword(function, names, key, value, values)) return false;
    }

    // Only the first `required` slots are checked; absent optional ones stay nullptr.
    for (std::size_t i = 0; i < required; ++i) {
        if (!values[i]) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos %zu)", function, names[i], i + 1);
            return false;
        }
    }
    return true;
}

}  // namespace detail

std::optional<std::string_view> text_argument(PyObject* object, const char* parameter) {
    if (!PyUnicode_Check(object)) {
        raise_wrong_type(object, "str");
        add_parameter_note(parameter);
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    // The returned bytes belong to the str object, so the view lives only as long as the argument.
    const char* bytes = PyUnicode_AsUTF8AndSize(object, &size);
    if (!bytes) {
        add_parameter_note(parameter);
        return std::nullopt;
    }
    return std::string_view(bytes, static_cast<std::size_t>(size));
}

std::optional<std::size_t> length_argument(PyObject* object, const char* parameter) {
    Ref index(PyNumber_Index(object));
    if (!index) {
        add_parameter_note(parameter);
        return std::nullopt;
    }
    const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
    // A result of -1 is a failure only when an error is set, such as for a negative or too large
    // integer; otherwise it is the true maximum value.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        add_parameter_note(parameter);
        return std::nullopt;
    }
    // This check exists only where size_t is narrower than unsigned long long.
    if constexpr (std::numeric_limits<std::size_t>::max() < std::numeric_limits<unsigned long long>::max()) {
        if (value > std::numeric_limits<std::size_t>::max()) {
            PyErr_SetString(PyExc_OverflowError, "out of range integral type conversion attempted");
            add_parameter_note(parameter);
            return std::nullopt;
        }
    }
    return static_cast<std::size_t>(value);
}

bool check_instance_argument(PyObject* object, PyTypeObject* type, const char* type_name, const char* parameter) {
    if (PyObject_TypeCheck(object, type)) return true;
    raise_wrong_type(object, type_name);
    add_parameter_note(parameter);
    return false;
}

}  // namespace velta::python
