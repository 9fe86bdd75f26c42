// How a type-III network reads its block and writes its outputs. The DCT-III
// reads the block as it is; the DST-III runs the same network on the reversed
// block and negates the odd outputs,
//     DST-III(x)[k] = (-1)^k DCT-III(x[N-1], ..., x[0])[k],
// with the reversal folded into the reads and the negation into the writes, so
// it costs no pass of its own.
#pragma once

#include <cstddef>

#include "executor.hpp"

namespace velta::type3 {

template <TransformType Kind>
concept IsType3 = Kind == TransformType::Dct3 || Kind == TransformType::Dst3;

// Sample i of the block of N as the DCT-III network sees it.
template <TransformType Kind, std::size_t N, class V>
    requires IsType3<Kind>
[[gnu::always_inline]] inline V read(const V* block, std::size_t i) {
    if constexpr (Kind == TransformType::Dst3) {
        return block[N - 1 - i];
    } else {
        return block[i];
    }
}

// Output k of the DCT-III network, stored as the kind's output k; `OddK`
// states the parity of k, which the networks know when they are written.
template <TransformType Kind, bool OddK, class V>
    requires IsType3<Kind>
[[gnu::always_inline]] inline void write(V* out, std::size_t k, V value) {
    if constexpr (Kind == TransformType::Dst3 && OddK) {
        out[k] = -value;
    } else {
        out[k] = value;
    }
}

}  // namespace velta::type3
