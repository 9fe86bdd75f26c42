// The NumPy arrays the entries accept and create. Only arrays.cpp sees the
// NumPy C interface; it is loaded at the first array check of the process.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>

#include "entry.hpp"
#include "parse.hpp"

namespace velta::python {

// The length of `object` when it is a one-dimensional ndarray (or subclass)
// whose element type NumPy finds equivalent to the native T.
template <class T>
std::optional<std::size_t> array_1d_length(PyObject* object);

// The memory of an array that passed array_1d_length when it may be handed to
// an executor: aligned and contiguous (an empty array always qualifies).
template <class T>
std::optional<std::span<T>> contiguous_data(PyObject* array);

bool is_writeable(PyObject* array);

// Whether nobody but the caller can see a write to `object`: a plain ndarray
// that owns its writeable memory, referenced once (by the caller) and weakly
// not at all, as astype's fresh copies are. Such an array may serve as the
// working copy of a one-shot transform.
bool is_unshared_array(PyObject* object);

// The NumPy name of T, as the messages show it.
template <class T>
constexpr const char* element_name() {
    return std::is_same_v<T, float> ? "float32" : "float64";
}

// New arrays of `count` elements of T: zero-filled, or uninitialised for the
// caller to fill. MemoryError when they cannot be had.
template <class T>
PyObject* new_zeroed_array(std::size_t count);
template <class T>
PyObject* new_uninitialised_array(std::size_t count);

// object.astype("float32") or object.astype("float64").
PyObject* call_astype(PyObject* object, Precision precision);

}  // namespace velta::python
