// A few samples side by side: GCC vector extensions of 16 bytes (two doubles
// or four floats). Each lane is rounded exactly like the scalar operation, so
// results are bit for bit those of the scalar code; where the target has no
// such registers the compiler splits them back into scalars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velta::lanes {

template <class T>
inline constexpr std::size_t count = 16 / sizeof(T);

// The vector and the integer vector that selects lanes in its shuffles. (An
// alias template drops the attribute on a dependent type, hence the traits.)
template <class T>
struct VectorTypes;
template <>
struct VectorTypes<double> {
    typedef double Vector __attribute__((vector_size(16)));
    typedef std::int64_t Mask __attribute__((vector_size(16)));
    using MaskLane = std::int64_t;
};
template <>
struct VectorTypes<float> {
    typedef float Vector __attribute__((vector_size(16)));
    typedef std::int32_t Mask __attribute__((vector_size(16)));
    using MaskLane = std::int32_t;
};

template <class T>
using Vector = typename VectorTypes<T>::Vector;
template <class T>
using Mask = typename VectorTypes<T>::Mask;
template <class T>
using MaskLane = typename VectorTypes<T>::MaskLane;

template <class T>
[[gnu::always_inline]] inline Vector<T> load(const T* source) {
    Vector<T> v;
    std::memcpy(&v, source, sizeof v);
    return v;
}

template <class T>
[[gnu::always_inline]] inline void store(T* destination, Vector<T> v) {
    std::memcpy(destination, &v, sizeof v);
}

// Lane j of the mask is index(j).
template <class T, class Index>
constexpr Mask<T> make_mask(Index index) {
    return [&]<std::size_t... J>(std::index_sequence<J...>) {
        return Mask<T>{static_cast<MaskLane<T>>(index(J))...};
    }(std::make_index_sequence<count<T>>{});
}

// Lane j of the result is lane count-1-j of v.
template <class T>
[[gnu::always_inline]] inline Vector<T> reverse(Vector<T> v) {
    constexpr Mask<T> mask = make_mask<T>([](std::size_t j) { return count<T> - 1 - j; });
    return __builtin_shuffle(v, mask);
}

// The lanes 0, 2, 4, ... (even) or 1, 3, 5, ... (odd) of the pair (low, high).
template <class T>
[[gnu::always_inline]] inline Vector<T> even_lanes(Vector<T> low, Vector<T> high) {
    constexpr Mask<T> mask = make_mask<T>([](std::size_t j) { return 2 * j; });
    return __builtin_shuffle(low, high, mask);
}
template <class T>
[[gnu::always_inline]] inline Vector<T> odd_lanes(Vector<T> low, Vector<T> high) {
    constexpr Mask<T> mask = make_mask<T>([](std::size_t j) { return 2 * j + 1; });
    return __builtin_shuffle(low, high, mask);
}

// a0, b0, a1, b1, ...: the first (low) or second (high) half of the interleaving of a and b.
template <class T>
[[gnu::always_inline]] inline Vector<T> interleave_low(Vector<T> a, Vector<T> b) {
    constexpr Mask<T> mask = make_mask<T>([](std::size_t j) { return j / 2 + (j % 2) * count<T>; });
    return __builtin_shuffle(a, b, mask);
}
template <class T>
[[gnu::always_inline]] inline Vector<T> interleave_high(Vector<T> a, Vector<T> b) {
    constexpr Mask<T> mask = make_mask<T>([](std::size_t j) { return count<T> / 2 + j / 2 + (j % 2) * count<T>; });
    return __builtin_shuffle(a, b, mask);
}

// Lane l is source[l * stride].
template <class T>
[[gnu::always_inline]] inline Vector<T> load_strided(const T* source, std::size_t stride) {
    return [&]<std::size_t... L>(std::index_sequence<L...>) __attribute__((always_inline)) {
        return Vector<T>{source[L * stride]...};
    }(std::make_index_sequence<count<T>>{});
}

// destination[l * stride] is lane l.
template <class T>
[[gnu::always_inline]] inline void store_strided(T* destination, std::size_t stride, Vector<T> v) {
    [&]<std::size_t... L>(std::index_sequence<L...>) __attribute__((always_inline)) {
        ((destination[L * stride] = v[L]), ...);
    }(std::make_index_sequence<count<T>>{});
}

// The count x count block of rows[r] lane c transposed in place: lane c of
// rows[r] becomes lane r of rows[c].
template <class T>
[[gnu::always_inline]] inline void transpose(Vector<T> (&rows)[count<T>]) {
    if constexpr (count<T> == 2) {
        const Vector<T> low = interleave_low<T>(rows[0], rows[1]);
        rows[1] = interleave_high<T>(rows[0], rows[1]);
        rows[0] = low;
    } else {
        static_assert(count<T> == 4);
        const Vector<T> t0 = interleave_low<T>(rows[0], rows[1]);   // a0 b0 a1 b1
        const Vector<T> t1 = interleave_high<T>(rows[0], rows[1]);  // a2 b2 a3 b3
        const Vector<T> t2 = interleave_low<T>(rows[2], rows[3]);   // c0 d0 c1 d1
        const Vector<T> t3 = interleave_high<T>(rows[2], rows[3]);  // c2 d2 c3 d3
        constexpr Mask<T> first_halves{0, 1, 4, 5};
        constexpr Mask<T> second_halves{2, 3, 6, 7};
        rows[0] = __builtin_shuffle(t0, t2, first_halves);
        rows[1] = __builtin_shuffle(t0, t2, second_halves);
        rows[2] = __builtin_shuffle(t1, t3, first_halves);
        rows[3] = __builtin_shuffle(t1, t3, second_halves);
    }
}

// +1 in the even lanes and -1 in the odd ones; multiplying by it negates
// exactly, lane by lane.
template <class T>
inline constexpr Vector<T> alternating = []<std::size_t... J>(std::index_sequence<J...>) {
    return Vector<T>{((J % 2) ? T(-1) : T(1))...};
}(std::make_index_sequence<count<T>>{});

// Width samples taken together: the sample itself for a width of 1, else a
// vector, so one piece of code serves a vector loop and its scalar tail.
template <class T, std::size_t Width>
struct Pack;

template <class T>
struct Pack<T, 1> {
    using Value = T;
    [[gnu::always_inline]] static T load(const T* source) { return *source; }
    [[gnu::always_inline]] static void store(T* destination, T value) { *destination = value; }
    [[gnu::always_inline]] static T reverse(T value) { return value; }
};

template <class T>
struct Pack<T, count<T>> {
    using Value = Vector<T>;
    [[gnu::always_inline]] static Value load(const T* source) { return lanes::load(source); }
    [[gnu::always_inline]] static void store(T* destination, Value value) { lanes::store(destination, value); }
    [[gnu::always_inline]] static Value reverse(Value value) { return lanes::reverse<T>(value); }
};

}  // namespace velta::lanes
