// Construction of the MDCT executor: N coefficients from 2N samples. It takes
// no scaling.
#pragma once

#include <cstddef>

#include "executor.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> make_mdct(std::size_t n);

}  // namespace velta
