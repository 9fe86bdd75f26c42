// Construction of the MDCT and IMDCT executors: N coefficients from 2N
// samples and back. They take no scaling.
#pragma once

#include <cstddef>

#include "executor.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> make_mdct(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> make_imdct(std::size_t n);

}  // namespace velta
