// A fixed-length kernel evaluated directly from a compile-time coefficient
// map (kernels/coefficient_map.hpp) over a small table of constants.
//
// Besides `size` and `coefficient`, the map gives
//     static constexpr std::size_t table_size;
//     template <class T> static std::array<T, table_size> table();   // built with each kernel
// and, where the coefficients apply to a folded block rather than to the
// block itself,
//     template <class T> static void fold(const T* in, T* v);        // v: `size` values
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "kernels/coefficient_map.hpp"
#include "kernels/fixed_kernel.hpp"

namespace velta {

template <class T, class Map>
class MappedKernel final : public FixedKernel<MappedKernel<T, Map>, T, Map::size> {
public:
    static constexpr std::size_t kTableSize = Map::table_size;

    MappedKernel() : table_(Map::template table<T>()) {}

    const std::array<T, kTableSize>& table() const { return table_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        if constexpr (requires(std::array<V, Map::size> v) { Map::fold(in, v.data()); }) {
            std::array<V, Map::size> v;
            Map::fold(in, v.data());
            coefficients::Evaluation<Map, T>::run(v.data(), out, table_.data());
        } else {
            coefficients::Evaluation<Map, T>::run(in, out, table_.data());
        }
    }

private:
    std::array<T, kTableSize> table_;
};

// The kernel of coefficient map M in precision T, its frame and its table,
// explicitly instantiated where the family's source defines them (an empty
// prefix) and declared so everywhere else (prefix extern).
#define VELTA_MAPPED_KERNEL(prefix, T, ...)               \
    VELTA_KERNEL(prefix, T, MappedKernel<T, __VA_ARGS__>) \
    prefix template std::array<T, __VA_ARGS__::table_size> __VA_ARGS__::table<T>();

}  // namespace velta
