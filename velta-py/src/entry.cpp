/*
 * Provides the error and threading helpers the entries share: building str objects, raising
 * exceptions with a text, taking the pending exception out as text or annotating it with a
 * parameter name, and creating the InternalFailure class and type objects once. It also locks a
 * mutex while attached to the interpreter. The exception helpers bridge the single-object
 * exception API of Python 3.12 and the type, value and traceback triple of older versions.
 */
#include "entry.hpp"

#include <string>

namespace velta::python {
namespace {

// Created by ensure_internal_failure_class and kept for the process; raise_internal_failure
// expects it to be set.
PyObject* internal_failure_class = nullptr;
std::mutex internal_failure_class_mutex;

// Takes the exception being raised (normalised) out of the thread state.
PyObject* take_raised_exception() {
#if PY_VERSION_HEX >= 0x030C0000
    return PyErr_GetRaisedException();
#else
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Before 3.12 the error is a triple. Normalising makes value an instance, and the traceback is
    // attached to it, so the value alone carries everything and the other two references are
    // dropped.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && traceback) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
#endif
}

void restore_raised_exception(PyObject* exception) {
#if PY_VERSION_HEX >= 0x030C0000
    PyErr_SetRaisedException(exception);
#else
    // PyErr_Restore steals all three references: the new reference to the type, the exception
    // passed in, and the new, possibly null, reference from PyException_GetTraceback.
    PyObject* type = Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exception)));
    PyObject* traceback = PyException_GetTraceback(exception);
    PyErr_Restore(type, exception, traceback);
#endif
}

}  // namespace

PyObject* to_str(std::string_view text) {
    // Texts are built from the caller's own str objects (taken as UTF-8), so
    // they decode; embedded NULs are kept.
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

std::nullptr_t raise(PyObject* type, std::string_view message) {
    Ref text(to_str(message));
    // If the str cannot be built, its own error, such as MemoryError, stays set instead. Either
    // way the result is a null pointer that callers can return.
    if (text) PyErr_SetObject(type, text.get());
    return nullptr;
}

std::nullptr_t raise_dct_error(const DctError& error) { return raise(PyExc_ValueError, error.message()); }

std::string take_error_text() {
    // Returns empty text when nothing is pending or str() of the exception fails. Any error from
    // that conversion is cleared, so no exception remains set.
    Ref exception(take_raised_exception());
    if (!exception) return {};
    Ref text(PyObject_Str(exception.get()));
    const char* bytes = text ? PyUnicode_AsUTF8(text.get()) : nullptr;
    std::string result = bytes ? bytes : "";
    PyErr_Clear();
    return result;
}

void add_parameter_note(const char* parameter) {
    // The note is added through the exception's add_note method, so the exception is taken out
    // first and put back afterwards.
    PyObject* exception = take_raised_exception();
    if (!exception) return;
    Ref note(PyUnicode_FromFormat("while processing '%s'", parameter));
    Ref name(PyUnicode_FromString("add_note"));
    if (note && name) {
        Ref done(PyObject_CallMethodOneArg(exception, name.get(), note.get()));
        if (!done) {
            // The note could not be attached; the original failure matters more.
            Py_DECREF(exception);
            return;
        }
    } else {
        // Building the note or the method name failed: that new error is discarded, and the
        // original exception is restored without a note.
        PyErr_Clear();
    }
    restore_raised_exception(exception);
}

bool ensure_internal_failure_class() {
    auto lock = lock_attached(internal_failure_class_mutex);
    if (internal_failure_class) return true;
    // Derives from BaseException, so handlers for Exception do not catch it.
    internal_failure_class = PyErr_NewExceptionWithDoc(
        "velta.InternalFailure", "A broken invariant inside velta (a bug, not a usage error).", PyExc_BaseException,
        nullptr);
    return internal_failure_class != nullptr;
}

void raise_internal_failure(const char* text) { raise(internal_failure_class, text); }

PyTypeObject* type_from_spec_once(PyTypeObject*& type, std::mutex& mutex, PyType_Spec& spec) {
    auto lock = lock_attached(mutex);
    // On failure the type stays null with the exception set, so a later call retries.
    if (!type) type = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&spec));
    return type;
}

bool attached_to_interpreter() {
#if PY_VERSION_HEX >= 0x030D0000
    return PyThreadState_GetUnchecked() != nullptr;
#elif PY_VERSION_HEX >= 0x030C0000
    return _PyThreadState_UncheckedGet() != nullptr;
#else
    // Before 3.12 the current thread state is the process's lock holder's.
    const PyThreadState* current = _PyThreadState_UncheckedGet();
    return current && current->thread_id == PyThread_get_thread_ident();
#endif
}

std::unique_lock<std::mutex> lock_attached(std::mutex& mutex) {
    // An uncontended mutex is taken without touching the interpreter lock. Otherwise the
    // interpreter lock is released while blocking, so a mutex holder that needs it, for example
    // while importing NumPy or building a type, can finish. The caller must be attached.
    std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        Py_BEGIN_ALLOW_THREADS lock.lock();
        Py_END_ALLOW_THREADS
    }
    return lock;
}

}  // namespace velta::python
