// The cached DCT-II kernels, by length: what plan_dct2 asks first.
//
//     Result<ExecutorHandle<T>> cached_dct2_kernel<T>(std::size_t n);
//
// returns a new handle to the process-wide kernel of length n and precision T
// (built at the first request; see kernel_cache.hpp), an empty handle when n has
// no fixed kernel, or OutOfMemory when building the kernel could not allocate
// (the entry then stays unbuilt and a later request builds it again).
//
// The lengths are looked up in two places: dct2_cache.cpp for the direct,
// power-of-two, stage and butterfly kernels, then dct2_cache_factored.cpp for
// the kernels built from factorisations (prime-factor, radix-3, radix-6, p x p).
// Each lookup is a switch of `case N: return cached_kernel<KernelType<T>>();`.
#pragma once

#include <cstddef>

#include "error.hpp"
#include "executor.hpp"
#include "kernel_cache.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> cached_dct2_kernel(std::size_t n);

// The lookup of the factorisation kernels (empty handle for lengths it does not serve).
template <class T>
Result<ExecutorHandle<T>> cached_dct2_factored_kernel(std::size_t n);

extern template Result<ExecutorHandle<float>> cached_dct2_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dct2_kernel<double>(std::size_t);
extern template Result<ExecutorHandle<float>> cached_dct2_factored_kernel<float>(std::size_t);
extern template Result<ExecutorHandle<double>> cached_dct2_factored_kernel<double>(std::size_t);

}  // namespace velta
