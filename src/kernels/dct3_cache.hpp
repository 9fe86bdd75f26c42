// The cached DCT-III and DST-III kernels, by length: what plan_dct3 and
// plan_dst3 ask first.
//
//     Result<ExecutorHandle<T>> cached_dct3_kernel<T>(std::size_t n);
//     Result<ExecutorHandle<T>> cached_dst3_kernel<T>(std::size_t n);
//
// return a new handle to the process-wide kernel of length n and precision T
// (built at the first request; see kernel_cache.hpp), an empty handle when n
// has no fixed kernel, or OutOfMemory when building the kernel could not
// allocate (the entry then stays unbuilt and a later request builds it again).
// Each lookup is a switch of `case N: return cached_kernel<KernelType<T>>();`.
#pragma once

#include <cstddef>

#include "error.hpp"
#include "executor.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct3_kernel(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> cached_dst3_kernel(std::size_t n);

extern template Result<ExecutorHandle<float>> cached_dct3_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dct3_kernel<double>(std::size_t);
extern template Result<ExecutorHandle<float>> cached_dst3_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dst3_kernel<double>(std::size_t);

}  // namespace velta
