// Executors as the Python objects hold them (a precision with its handle),
// how they are planned from parsed texts, and running them without the
// interpreter lock.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <variant>

#include "entry.hpp"
#include "executor.hpp"
#include "parse.hpp"
#include "two_dims.hpp"

namespace velta::python {

using PlanExecutor = std::variant<ExecutorHandle<float>, ExecutorHandle<double>>;
using Plan2DExecutor = std::variant<Executor2DHandle<float>, Executor2DHandle<double>>;

// The executor of `kind` with `n` points (coefficients, for the MDCT/IMDCT,
// which ignore `scaling`); raises ValueError with the library's text on failure.
template <class T>
std::optional<ExecutorHandle<T>> build_executor(CanonicalKind kind, std::size_t n, Scaling scaling);
std::optional<PlanExecutor> build_executor(Precision precision, CanonicalKind kind, std::size_t n, Scaling scaling);

// Runs `operation` without the interpreter lock and takes the lock back, also
// when a C++ exception leaves the operation: that one travels on once the lock
// is held. The lock is taken back in ordinary code, not in a scope guard's
// destructor: CPython may end the thread right there during finalisation by an
// unwind, which a destructor (noexcept) would turn into std::terminate.
template <class Operation>
Status run_detached(Operation&& operation) {
    PyThreadState* const state = PyEval_SaveThread();
    std::optional<Status> status;
    std::exception_ptr failure;
    try {
        status.emplace(operation());
    } catch (...) {
        failure = std::current_exception();
    }
    PyEval_RestoreThread(state);
    if (failure) std::rethrow_exception(failure);
    return *std::move(status);
}

}  // namespace velta::python
