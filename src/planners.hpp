// Planners: choose and build the executor of one transform kind and length.
#pragma once

#include <cstddef>

#include "executor.hpp"
#include "scaling.hpp"
#include "split_radix_planning.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> plan_dct2(std::size_t n);

// plan_dct2(n) and plan_dct2(n / 2) for a power of two n of at least 2, the
// second the executor that the first's split-radix step holds, if it has one.
template <class T>
Result<ExecutorPair<T>> plan_dct2_pair(std::size_t n);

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

// What the claims of plan_dct3(n) ask in all (see room.hpp), without
// building: for a plan that builds before it plans a DCT-III.
template <class T>
std::size_t dct3_claimed_bytes(std::size_t n);

// plan_dct3(n) and plan_dct3(n / 2) for a power of two n of at least 2, as plan_dct2_pair.
template <class T>
Result<ExecutorPair<T>> plan_dct3_pair(std::size_t n);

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
