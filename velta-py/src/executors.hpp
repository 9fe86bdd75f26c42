// Executors as the Python objects hold them (a precision with its handle),
// how they are planned from parsed texts, and running them without the
// interpreter lock.
#pragma once

#include <cstddef>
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

// Lets go of the interpreter lock for the lifetime of the scope, taking it
// back also when an exception passes through.
class DetachedScope {
public:
    DetachedScope() : thread_state_(PyEval_SaveThread()) {}
    DetachedScope(const DetachedScope&) = delete;
    DetachedScope& operator=(const DetachedScope&) = delete;
    ~DetachedScope() { PyEval_RestoreThread(thread_state_); }

private:
    PyThreadState* thread_state_;
};

template <class Operation>
Status run_detached(Operation&& operation) {
    DetachedScope detached;
    return operation();
}

}  // namespace velta::python
