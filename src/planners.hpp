// Planners: choose and build the executor of one transform kind and length.
#pragma once

#include <cstddef>

#include "executor.hpp"
#include "scaling.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct2(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> plan_dst2(std::size_t n);

// DCT-I: MinimumPoints(2, "DCT-I") below two points.
template <class T>
Result<ExecutorHandle<T>> plan_dct1(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> plan_dct7(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> plan_dst7(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> plan_dct3(std::size_t n);

template <class T>
Result<ExecutorHandle<T>> plan_dst3(std::size_t n);

// The DCT-IV of length n. Only a failure to plan its own FFT becomes FftError;
// errors of the inner planners pass out unchanged.
template <class T>
Result<ExecutorHandle<T>> plan_dct4(std::size_t n);

// The DST-IV of length n around plan_dct4(n), whose errors pass out unchanged.
template <class T>
Result<ExecutorHandle<T>> plan_dst4(std::size_t n);

// The one entry for a kind, a length and a scaling: the kind's planner, then
// the scaling wrapper. Planning errors pass out unchanged.
template <class T>
Result<ExecutorHandle<T>> plan_transform(TransformType kind, std::size_t n, Scaling scaling);

}  // namespace velta
