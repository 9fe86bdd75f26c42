/*
 * Wraps the part of NumPy's C interface that the entries use: it checks whether an object is a
 * one-dimensional float32 or float64 array, exposes such an array's memory as a span, tests
 * whether an array may be written or reused without others seeing it, and makes new arrays or
 * astype copies. array_1d_length and the array constructors load the C interface through
 * ensure_numpy. contiguous_data, is_writeable and is_unshared_array do not load it themselves and
 * expect an earlier call to have done so.
 */
#include "arrays.hpp"

#include <atomic>
#include <limits>
#include <mutex>
#include <string>

// Built against the NumPy 2 headers, usable with NumPy 1.23 and later.
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define NPY_TARGET_VERSION NPY_1_23_API_VERSION
#include <numpy/arrayobject.h>

namespace velta::python {
namespace {

std::atomic<bool> numpy_loaded{false};
std::mutex numpy_load_mutex;

// Loads NumPy's C interface once per process. A failure (NumPy missing or
// too old) is an internal failure of the calling entry.
void ensure_numpy() {
    // Fast path: this acquire load pairs with the release store below, so a thread that sees true
    // also sees NumPy's filled function table.
    if (numpy_loaded.load(std::memory_order_acquire)) return;
    auto lock = lock_attached(numpy_load_mutex);
    // Rechecked under the mutex because another thread may have loaded NumPy while this one
    // waited.
    if (numpy_loaded.load(std::memory_order_relaxed)) return;
    // _import_array fills NumPy's function table. On failure the flag stays false, so a later call
    // tries again, and the pending Python error becomes the message text.
    if (_import_array() < 0) throw InternalFailure("cannot load the NumPy C interface: " + take_error_text());
    numpy_loaded.store(true, std::memory_order_release);
}

// Only float and double are instantiated. float maps to NPY_FLOAT32, and any other T maps to
// NPY_FLOAT64.
template <class T>
constexpr int type_number() {
    return std::is_same_v<T, float> ? NPY_FLOAT32 : NPY_FLOAT64;
}

template <class T>
bool has_native_element_type(PyArrayObject* array) {
    PyArray_Descr* descr = PyArray_DESCR(array);
    // The common case needs no descriptor comparison.
    if (descr->type_num == type_number<T>() && PyArray_ISNBO(descr->byteorder)) return true;
    PyArray_Descr* native = PyArray_DescrFromType(type_number<T>());
    const bool equivalent = PyArray_EquivTypes(descr, native);
    Py_DECREF(native);
    return equivalent;
}

template <class T>
PyObject* new_array(std::size_t count, bool zeroed) {
    ensure_numpy();
    // Refuses counts whose byte size would not fit in npy_intp, raising MemoryError rather than
    // letting dims or the allocation size wrap.
    if (count > static_cast<std::size_t>(std::numeric_limits<npy_intp>::max()) / sizeof(T)) return PyErr_NoMemory();
    npy_intp dims[1] = {static_cast<npy_intp>(count)};
    return zeroed ? PyArray_ZEROS(1, dims, type_number<T>(), 0) : PyArray_SimpleNew(1, dims, type_number<T>());
}

}  // namespace

template <class T>
std::optional<std::size_t> array_1d_length(PyObject* object) {
    ensure_numpy();
    // Subclasses pass PyArray_Check. A non-array, another rank or another element type yields
    // nullopt with no Python exception set, so callers raise their own message.
    if (!PyArray_Check(object)) return std::nullopt;
    auto* array = reinterpret_cast<PyArrayObject*>(object);
    if (PyArray_NDIM(array) != 1 || !has_native_element_type<T>(array)) return std::nullopt;
    return static_cast<std::size_t>(PyArray_DIM(array, 0));
}

template <class T>
std::optional<std::span<T>> contiguous_data(PyObject* object) {
    // The cast is unchecked: the caller must pass an object that array_1d_length accepted.
    auto* array = reinterpret_cast<PyArrayObject*>(object);
    const auto count = static_cast<std::size_t>(PyArray_SIZE(array));
    if (count == 0) return std::span<T>{};
    const int flags = PyArray_FLAGS(array);
    void* data = PyArray_DATA(array);
    // In one dimension, C- and Fortran-contiguous both mean adjacent elements, so either flag
    // suffices. A null data pointer is refused as well.
    if (!(flags & NPY_ARRAY_ALIGNED) || !(flags & (NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_F_CONTIGUOUS)) || !data)
        return std::nullopt;
    return std::span<T>(static_cast<T*>(data), count);
}

bool is_writeable(PyObject* object) {
    return PyArray_ISWRITEABLE(reinterpret_cast<PyArrayObject*>(object));
}

bool is_unshared_array(PyObject* object) {
    if (!PyArray_CheckExact(object) || Py_REFCNT(object) != 1) return false;
    auto* array = reinterpret_cast<PyArrayObject*>(object);
    const int flags = PyArray_FLAGS(array);
    if (!(flags & NPY_ARRAY_OWNDATA) || !(flags & NPY_ARRAY_WRITEABLE)) return false;
    // Any weak reference could still reach the array, so none may exist.
    return reinterpret_cast<PyArrayObject_fields*>(array)->weakreflist == nullptr;
}

template <class T>
PyObject* new_zeroed_array(std::size_t count) {
    return new_array<T>(count, true);
}

template <class T>
PyObject* new_uninitialised_array(std::size_t count) {
    return new_array<T>(count, false);
}

PyObject* call_astype(PyObject* object, Precision precision) {
    Ref name(PyUnicode_FromString("astype"));
    Ref dtype(PyUnicode_FromString(precision == Precision::Single ? "float32" : "float64"));
    if (!name || !dtype) return nullptr;
    return PyObject_CallMethodOneArg(object, name.get(), dtype.get());
}

// The templates are defined only here, so only these float and double versions can be used from
// other files.
template std::optional<std::size_t> array_1d_length<float>(PyObject*);
template std::optional<std::size_t> array_1d_length<double>(PyObject*);
template std::optional<std::span<float>> contiguous_data<float>(PyObject*);
template std::optional<std::span<double>> contiguous_data<double>(PyObject*);
template PyObject* new_zeroed_array<float>(std::size_t);
template PyObject* new_zeroed_array<double>(std::size_t);
template PyObject* new_uninitialised_array<float>(std::size_t);
template PyObject* new_uninitialised_array<double>(std::size_t);

}  // namespace velta::python
