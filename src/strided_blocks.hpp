// Blocks that lie apart: how a composite executor hands its inner executor the
// blocks of many of its own blocks in one call, each where the composite's
// fold left it, so that the kernels at the bottom run several blocks per
// vector. Only executors that cannot fail offer it, so a batch contract's
// "earlier blocks done, later ones untouched" never has to be kept across a
// failure halfway through such a call.
#pragma once

#include <algorithm>
#include <cstddef>

#include "executor.hpp"

namespace velta {

template <class T>
class StridedBlocks {
public:
    // `count` blocks of length() samples, block b at data + b * stride, each
    // transformed in place, with `scratch` of at least scratch_length() elements.
    virtual void transform_strided(T* data, std::size_t count, std::size_t stride, T* scratch) const = 0;
    // Whether this executor offers transform_strided: a composite does when all
    // its inner executors do.
    virtual bool runs_strided() const = 0;

protected:
    ~StridedBlocks() = default;
};

// Blocks of length n that a batch hands its inner executors at a time: a
// multiple of the widest vector's lanes (32 bytes), and as many as keep them
// within 32 KiB, where the first-level cache holds them while the inner
// executors pass over them.
template <class T>
constexpr std::size_t blocks_per_group(std::size_t n) {
    constexpr std::size_t lanes = 32 / sizeof(T);
    constexpr std::size_t bytes = 32 * 1024;
    const std::size_t fitting = bytes / (sizeof(T) * std::max<std::size_t>(n, 1));
    return std::max(lanes, fitting - fitting % lanes);
}

// The strided form of `executor`, or nullptr when it has none.
template <class T>
const StridedBlocks<T>* strided_blocks(const DctExecutor<T>& executor) {
    const auto* strided = dynamic_cast<const StridedBlocks<T>*>(&executor);
    return strided != nullptr && strided->runs_strided() ? strided : nullptr;
}

}  // namespace velta
