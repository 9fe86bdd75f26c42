// A few samples side by side: GCC vector extensions of 16 bytes (two doubles
// or four floats), the width every processor of the target has, or of 32
// bytes for the copies compiled for AVX2 (kernels/fixed_kernel.hpp). Each lane
// is rounded exactly like the scalar operation, so results are bit for bit
// those of the scalar code; where the target has no such registers the
// compiler splits them back into scalars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velta::lanes {

template <class T, std::size_t Bytes = 16>
inline constexpr std::size_t count = Bytes / sizeof(T);

// The vector and the integer vector that selects lanes in its shuffles. (An
// alias template drops the attribute on a dependent type, hence the traits.)
template <class T, std::size_t Bytes>
struct VectorTypes;
template <std::size_t Bytes>
struct VectorTypes<double, Bytes> {
    typedef double Vector __attribute__((vector_size(Bytes)));
    typedef std::int64_t Mask __attribute__((vector_size(Bytes)));
    using MaskLane = std::int64_t;
};
template <std::size_t Bytes>
struct VectorTypes<float, Bytes> {
    typedef float Vector __attribute__((vector_size(Bytes)));
    typedef std::int32_t Mask __attribute__((vector_size(Bytes)));
    using MaskLane = std::int32_t;
};

template <class T, std::size_t Bytes = 16>
using Vector = typename VectorTypes<T, Bytes>::Vector;
template <class T, std::size_t Bytes = 16>
using Mask = typename VectorTypes<T, Bytes>::Mask;
template <class T>
using MaskLane = typename VectorTypes<T, 16>::MaskLane;

template <class T, std::size_t Bytes = 16>
[[gnu::always_inline]] inline Vector<T, Bytes> load(const T* source) {
    Vector<T, Bytes> v;
    std::memcpy(&v, source, sizeof v);
    return v;
}

template <class T, class V>
[[gnu::always_inline]] inline void store(T* destination, V v) {
    static_assert(sizeof v % sizeof(T) == 0);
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
template <class T, std::size_t Bytes = 16>
[[gnu::always_inline]] inline Vector<T, Bytes> load_strided(const T* source, std::size_t stride) {
    return [&]<std::size_t... L>(std::index_sequence<L...>) __attribute__((always_inline)) {
        return Vector<T, Bytes>{source[L * stride]...};
    }(std::make_index_sequence<count<T, Bytes>>{});
}

// destination[l * stride] is lane l.
template <class T, class V>
[[gnu::always_inline]] inline void store_strided(T* destination, std::size_t stride, V v) {
    [&]<std::size_t... L>(std::index_sequence<L...>) __attribute__((always_inline)) {
        ((destination[L * stride] = v[L]), ...);
    }(std::make_index_sequence<sizeof v / sizeof(T)>{});
}

// The count x count block of rows[r] lane c transposed in place: lane c of
// rows[r] becomes lane r of rows[c]. The 32-byte squares shuffle within
// 16-byte halves first and exchange halves last, once per row: a shuffle
// across the halves costs several operations on processors that split
// 32-byte vectors, one within them a single one.
template <class T, std::size_t Bytes = 16>
[[gnu::always_inline]] inline void transpose(Vector<T, Bytes> (&rows)[count<T, Bytes>]) {
    using V = Vector<T, Bytes>;
    if constexpr (Bytes == 32 && count<T, Bytes> == 4) {
        // a0 b0 a2 b2, a1 b1 a3 b3, c0 d0 c2 d2, c1 d1 c3 d3; then the halves exchanged.
        const V t0 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
        const V t1 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
        const V t2 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
        const V t3 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
        rows[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        rows[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        rows[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        rows[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    } else if constexpr (Bytes == 32) {
        static_assert(count<T, Bytes> == 8);
        // Pairs of rows interleaved within halves (r0 r1 of columns 0 1 | 4 5,
        // and 2 3 | 6 7), then pairs of pairs (four rows of one column per
        // half), then the halves of rows r and r + 4 exchanged.
        auto low_pairs = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
        };
        auto high_pairs = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
        };
        auto low_quads = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
        };
        auto high_quads = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
        };
        const V p01 = low_pairs(rows[0], rows[1]), q01 = high_pairs(rows[0], rows[1]);
        const V p23 = low_pairs(rows[2], rows[3]), q23 = high_pairs(rows[2], rows[3]);
        const V p45 = low_pairs(rows[4], rows[5]), q45 = high_pairs(rows[4], rows[5]);
        const V p67 = low_pairs(rows[6], rows[7]), q67 = high_pairs(rows[6], rows[7]);
        // Columns c | c + 4 of rows 0-3 (u) and of rows 4-7 (w).
        const V u0 = low_quads(p01, p23), u1 = high_quads(p01, p23);
        const V u2 = low_quads(q01, q23), u3 = high_quads(q01, q23);
        const V w0 = low_quads(p45, p67), w1 = high_quads(p45, p67);
        const V w2 = low_quads(q45, q67), w3 = high_quads(q45, q67);
        auto first_halves = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
        };
        auto second_halves = [](V a, V b) __attribute__((always_inline)) {
            return __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
        };
        rows[0] = first_halves(u0, w0), rows[4] = second_halves(u0, w0);
        rows[1] = first_halves(u1, w1), rows[5] = second_halves(u1, w1);
        rows[2] = first_halves(u2, w2), rows[6] = second_halves(u2, w2);
        rows[3] = first_halves(u3, w3), rows[7] = second_halves(u3, w3);
    } else if constexpr (count<T> == 2) {
        const V low = interleave_low<T>(rows[0], rows[1]);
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

// -0 in the odd lanes and +0 in the even ones: the sign bits of the odd lanes.
template <class T>
inline constexpr Vector<T> odd_signs = []<std::size_t... J>(std::index_sequence<J...>) {
    return Vector<T>{((J % 2) ? T(-0.0) : T(0))...};
}(std::make_index_sequence<count<T>>{});

// v negated in the lanes whose sign bit `signs` sets: exactly -x there, a
// NaN's sign flipped too (a product by -1 would keep it), for an xor.
template <class T>
[[gnu::always_inline]] inline Vector<T> flip_signs(Vector<T> v, Vector<T> signs) {
    return reinterpret_cast<Vector<T>>(reinterpret_cast<Mask<T>>(v) ^ reinterpret_cast<Mask<T>>(signs));
}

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
