// What every Python entry shares: owned references, raising exceptions with
// exact texts, the parameter note, and the wall that keeps C++ exceptions out
// of the interpreter.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cxxabi.h>

#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "error.hpp"

namespace velta::python {

// Whether this thread holds the interpreter (its lock, where there is one).
// It does wherever our code runs, except on one path: while the interpreter
// finalises, CPython ends a daemon thread that asks for the lock back by
// pthread_exit, whose stack unwinding (abi::__forced_unwind) runs our
// destructors without the lock, after the interpreter state may be gone.
bool attached_to_interpreter();

// An owned (strong) reference, released when it goes out of scope.
class Ref {
public:
    Ref() = default;
    explicit Ref(PyObject* owned) : object_(owned) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        Py_XDECREF(std::exchange(object_, std::exchange(other.object_, nullptr)));
        return *this;
    }
    // A thread that the interpreter ends leaves its references to the ending process.
    ~Ref() {
        if (object_ && attached_to_interpreter()) Py_DECREF(object_);
    }

    PyObject* get() const { return object_; }
    PyObject* release() { return std::exchange(object_, nullptr); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    PyObject* object_ = nullptr;
};

// A failure inside the module itself that no caller can cause (a broken
// invariant); reported like the library's AssertionFailure.
class InternalFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A str from UTF-8 bytes that may hold any byte the caller gave us.
PyObject* to_str(std::string_view text);

// Raise `type` with exactly `message`. Always returns nullptr for convenience.
std::nullptr_t raise(PyObject* type, std::string_view message);
std::nullptr_t raise_dct_error(const DctError& error);

// The text of the exception being raised, which is cleared.
std::string take_error_text();

// Attach "while processing '<parameter>'" to the exception being raised.
void add_parameter_note(const char* parameter);

// Creates the process-wide exception class for internal failures (derived
// from BaseException, not Exception, so that `except Exception` does not hide
// a bug). Called by the module's exec step; false with an exception set on failure.
bool ensure_internal_failure_class();
void raise_internal_failure(const char* text);

// Locks `mutex`, letting go of the interpreter lock while waiting so that a
// holder that needs the interpreter lock can finish.
std::unique_lock<std::mutex> lock_attached(std::mutex& mutex);

// The heap type of `spec`, built by the first caller and kept in `type` for
// the life of the process; borrowed, or nullptr with an exception set.
PyTypeObject* type_from_spec_once(PyTypeObject*& type, std::mutex& mutex, PyType_Spec& spec);

// Runs an entry's body; any C++ exception becomes a Python exception here so
// that none unwinds through the interpreter. The error value is nullptr for
// object results and -1 for int results. The one unwind that passes is the
// interpreter ending this thread (see `attached_to_interpreter`): stopping it
// would end the process in std::terminate, so this function is not noexcept either.
template <class Body>
auto guarded(Body&& body) -> decltype(body()) {
    using Result = decltype(body());
    try {
        return body();
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& failure) {
        raise_internal_failure(failure.what());
    } catch (...) {
        raise_internal_failure("internal error: unknown exception");
    }
    if constexpr (std::is_pointer_v<Result>) {
        return nullptr;
    } else {
        return -1;
    }
}

}  // namespace velta::python
