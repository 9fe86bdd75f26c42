#include "type3/split_radix.hpp"

#include "kernels/type3_form.hpp"
#include "lanes.hpp"

namespace velta {

template <class T, TransformType Kind>
Result<SplitRadixFields<T>> build_dct3_split_radix(std::size_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    const char* message =
        Kind == TransformType::Dst3
            ? "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DST-III"
            : "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DCT-III";
    return build_split_radix_fields<T>(n, std::move(half), std::move(quarter), message);
}

// The step (kernels/split_radix_dct3.hpp states it) over the planned inner
// executors, several indices per vector: the layout holds the even part, then
// a, then b, each transformed in place by the inner runs.
template <class T, TransformType Kind>
void fold_split_radix_dct3(const SplitRadixFields<T>& fields, const T* in, T* w) {
    using V = lanes::Vector<T>;
    constexpr std::size_t width = lanes::count<T>;
    constexpr bool sine = Kind == TransformType::Dst3;
    const std::size_t n = fields.n;
    const std::size_t m = n / 4;
    T* even = w;
    T* a = even + n / 2;
    T* b = a + m;

    // Sample i as the DCT-III step reads it, and width of them from i on.
    auto x = [in, n](std::size_t i) { return sine ? in[n - 1 - i] : in[i]; };
    auto load = [in, n](std::size_t i) {
        return sine ? lanes::reverse<T>(lanes::load(in + n - i - width)) : lanes::load(in + i);
    };

    // Step 1. Samples 4j-1 .. 4j+2 give a[j], b[M-j] and the even samples 2j, 2j+1.
    even[0] = x(0);
    even[1] = x(2);
    a[0] = x(1) + x(1);
    b[0] = x(n - 1) + x(n - 1);
    std::size_t j = 1;
    for (; j + width <= m; j += width) {
        const std::size_t first = 4 * j - 1;
        const V v0 = load(first);
        const V v1 = load(first + width);
        const V v2 = load(first + 2 * width);
        const V v3 = load(first + 3 * width);
        lanes::store(even + 2 * j, lanes::odd_lanes<T>(v0, v1));
        lanes::store(even + 2 * j + width, lanes::odd_lanes<T>(v2, v3));
        const V outer_low = lanes::even_lanes<T>(v0, v1);
        const V outer_high = lanes::even_lanes<T>(v2, v3);
        const V left = lanes::even_lanes<T>(outer_low, outer_high);
        const V right = lanes::odd_lanes<T>(outer_low, outer_high);
        lanes::store(a + j, left + right);
        lanes::store(b + m - j - width + 1, lanes::reverse<T>(left - right));
    }
    for (; j < m; ++j) {
        even[2 * j] = x(4 * j);
        even[2 * j + 1] = x(4 * j + 2);
        a[j] = x(4 * j - 1) + x(4 * j + 1);
        b[m - j] = x(4 * j - 1) - x(4 * j + 1);
    }
}

// Steps 2 to 4 are the inner runs: the half on the even part, the quarter on
// a and b as two blocks.
template <class T, TransformType Kind>
void combine_split_radix_dct3(const SplitRadixFields<T>& fields, const T* w, T* out) {
    using V = lanes::Vector<T>;
    constexpr std::size_t width = lanes::count<T>;
    constexpr bool sine = Kind == TransformType::Dst3;
    const std::size_t n = fields.n;
    const std::size_t h = n / 2;
    const std::size_t m = n / 4;
    const T* even = w;
    const T* a = even + h;
    const T* b = a + m;

    // Step 5. B' = (-1)^j B[j]; u = c A + s B', v = s A - c B'. Rotation j
    // gives the outputs j, N-1-j, N/2-1-j and N/2+j; whole vectors start at
    // even j, so lane parity is index parity in every store, also the reversed
    // ones (N, N/2 and j are even there). The outputs N-1-j fall on b[M-1-j],
    // so rotations j and M-1-j are computed together before either is stored:
    // w may be `out`.
    const Complex<T>* twiddles = fields.twiddles.data();
    const V alternating = lanes::alternating<T>;
    auto signed_output = [alternating](V v) { return sine ? v * alternating : v; };
    // The outputs j.., N-width-j.., N/2-width-j.. and N/2+j.., as stored.
    struct Outputs {
        V front, back, middle_front, middle_back;
    };
    auto rotate = [&](std::size_t j) __attribute__((always_inline)) {
        const T* t = reinterpret_cast<const T*>(twiddles + j);
        const V low = lanes::load(t);
        const V high = lanes::load(t + width);
        const V c = lanes::even_lanes<T>(low, high);
        const V s = lanes::odd_lanes<T>(low, high);
        const V a_j = lanes::load(a + j);
        const V b_j = lanes::load(b + j) * alternating;
        const V u = c * a_j + s * b_j;
        const V v = s * a_j - c * b_j;
        const V e_low = lanes::load(even + j);
        const V e_high = lanes::reverse<T>(lanes::load(even + h - j - width));
        return Outputs{signed_output(e_low + u), signed_output(lanes::reverse<T>(e_low - u)),
                       signed_output(lanes::reverse<T>(e_high + v)), signed_output(e_high - v)};
    };
    auto store = [&](std::size_t j, const Outputs& y) __attribute__((always_inline)) {
        lanes::store(out + j, y.front);
        lanes::store(out + n - j - width, y.back);
        lanes::store(out + h - j - width, y.middle_front);
        lanes::store(out + h + j, y.middle_back);
    };
    if (m >= width) {
        // M is a power of two: the vectors pair off, or one is its own mirror.
        std::size_t j = 0;
        for (; j < m - j - width; j += width) {
            const std::size_t mirror = m - j - width;
            const Outputs front = rotate(j);
            const Outputs back = rotate(mirror);
            store(j, front);
            store(mirror, back);
        }
        if (j == m - j - width) store(j, rotate(j));
        return;
    }
    // Below N = 4 * width one index at a time, each with its mirror.
    struct Single {
        T front, back, middle_front, middle_back;
    };
    auto rotate_single = [&](std::size_t j) {
        const Complex<T> t = twiddles[j];
        const T b_j = (j & 1) ? -b[j] : b[j];
        const T u = t.re * a[j] + t.im * b_j;
        const T v = t.im * a[j] - t.re * b_j;
        return Single{even[j] + u, even[j] - u, even[h - 1 - j] + v, even[h - 1 - j] - v};
    };
    auto store_single = [&](std::size_t j, const Single& y) {
        const bool odd = j & 1;
        auto put = [out](std::size_t k, bool odd_k, T value) { out[k] = sine && odd_k ? -value : value; };
        put(j, odd, y.front);
        put(n - 1 - j, !odd, y.back);
        put(h - 1 - j, !odd, y.middle_front);
        put(h + j, odd, y.middle_back);
    };
    for (std::size_t j = 0; 2 * j < m; ++j) {
        const std::size_t mirror = m - 1 - j;
        const Single front = rotate_single(j);
        const Single back = rotate_single(mirror);
        store_single(j, front);
        if (mirror != j) store_single(mirror, back);
    }
}

template <class T, TransformType Kind>
Result<ExecutorHandle<T>> Type3SplitRadix<T, Kind>::create(std::size_t n, ExecutorHandle<T> half,
                                                           ExecutorHandle<T> quarter) {
    auto fields = build_dct3_split_radix<T, Kind>(n, std::move(half), std::move(quarter));
    if (!fields) return fail(fields.error());
    return make_executor<Type3SplitRadix>(std::move(*fields));
}

#define VELTA_TYPE3_SPLIT_RADIX(T, Kind)                                                                             \
    template Result<SplitRadixFields<T>> build_dct3_split_radix<T, Kind>(std::size_t, ExecutorHandle<T>,             \
                                                                         ExecutorHandle<T>);                         \
    template void fold_split_radix_dct3<T, Kind>(const SplitRadixFields<T>&, const T*, T*);                          \
    template void combine_split_radix_dct3<T, Kind>(const SplitRadixFields<T>&, const T*, T*);                       \
    template class Type3SplitRadix<T, Kind>;
VELTA_TYPE3_SPLIT_RADIX(float, TransformType::Dct3)
VELTA_TYPE3_SPLIT_RADIX(double, TransformType::Dct3)
VELTA_TYPE3_SPLIT_RADIX(float, TransformType::Dst3)
VELTA_TYPE3_SPLIT_RADIX(double, TransformType::Dst3)
#undef VELTA_TYPE3_SPLIT_RADIX

}  // namespace velta
