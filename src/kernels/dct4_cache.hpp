// The cached DCT-IV and DST-IV kernels, by length: what plan_dct4 and
// plan_dst4 ask first.
//
//     Result<ExecutorHandle<T>> cached_dct4_kernel<T>(std::size_t n);
//     Result<ExecutorHandle<T>> cached_dst4_kernel<T>(std::size_t n);
//
// return a new handle to the process-wide kernel of length n and precision T
// (built at the first request; see kernel_cache.hpp), an empty handle when n has
// no fixed kernel, or OutOfMemory when building the kernel could not allocate.
// The two have the same lengths: a DST-IV kernel runs the DCT-IV kernel's network.
#pragma once

#include <cstddef>

#include "error.hpp"
#include "executor.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct4_kernel(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> cached_dst4_kernel(std::size_t n);

extern template Result<ExecutorHandle<float>> cached_dct4_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dct4_kernel<double>(std::size_t);
extern template Result<ExecutorHandle<float>> cached_dst4_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dst4_kernel<double>(std::size_t);

}  // namespace velta
