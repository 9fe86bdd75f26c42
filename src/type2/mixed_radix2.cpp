/*
 * Computes a DCT-II of even length N = 2M with one inner DCT-II of length M. fold writes M sums
 * x[j] + x[N-1-j] into w, then M differences scaled by precomputed weights. run_inners transforms
 * both halves of w in place. combine interleaves the even outputs from the first half with odd
 * outputs built by a running subtraction over the second. Each step reads what the previous one
 * left in w, so they run in that order.
 */
#include "mixed_radix2.hpp"

#include <type_traits>

#include "assert_equal.hpp"
#include "lanes.hpp"
#include "trig_table.hpp"
#include "util.hpp"

namespace velta {
namespace {

// 2 cos(pi (2j+1) / (2N)); single precision forms the argument in single precision.
template <class T>
void fill_weights(std::span<T> weights, std::size_t n) {
    // The fraction is (2j+1) / (2N); for N = 4 the two weights are 2 cos(pi/8) and 2 cos(3pi/8).
    const FractionSequence fractions{.step = 2, .offset = 1, .denominator = 2 * static_cast<std::uint64_t>(n)};
    const double c = 1.0 / (2.0 * static_cast<double>(n));
    auto store = [&](std::size_t j, T cosine) { weights[j] = T(2) * cosine; };
    if constexpr (std::is_same_v<T, float>) {
        const float c_single = static_cast<float>(c);
        cospi_table<float>(
            weights.size(), fractions, [&](std::size_t j) { return (static_cast<float>(2 * j) + 1.0f) * c_single; }, store);
    } else {
        cospi_table<double>(
            weights.size(), fractions, [&](std::size_t j) { return c * static_cast<double>(2 * j + 1); }, store);
    }
}

}  // namespace

template <class T>
Result<ExecutorHandle<T>> Dct2MixedRadix2<T>::create(std::size_t n, ExecutorHandle<T> inner) {
    // The weight table has one entry per index of the half, so N must be exactly twice the inner
    // length.
    assert_equal(n, 2 * inner->length(), "Invalid DCT was received, half size is not multiple of full size");
    auto weights = try_allocate_table<T>(inner->length());
    if (!weights) return fail(weights.error());
    fill_weights<T>(*weights, n);
    return make_executor<Dct2MixedRadix2<T>>(std::move(*weights), std::move(inner), n);
}

template <class T>
Dct2MixedRadix2<T>::Dct2MixedRadix2(Table<T> weights, ExecutorHandle<T> inner, std::size_t n)
    : weights_(std::move(weights)),
      inner_(std::move(inner)),
      inner_strided_(strided_blocks(*inner_)),
      n_(n),
      half_(inner_->length()),
      inner_scratch_(inner_->scratch_length()) {}

template <class T>
void Dct2MixedRadix2<T>::fold(const T* x, T* w) const {
    const std::size_t n = n_;
    const std::size_t m = half_;
    const T* weights = weights_.data();
    // Several indices side by side, then the rest one by one; lane l of the
    // backward input reads x[N-1-j-l].
    auto fold = [&]<std::size_t Width>(std::size_t j) __attribute__((always_inline)) {
        using Pack = lanes::Pack<T, Width>;
        const auto a = Pack::load(x + j);
        const auto b = Pack::reverse(Pack::load(x + n - j - Width));
        // For N = 4 and j = 0: w[0] = x[0] + x[3] and w[2] = 2 cos(pi/8) (x[0] - x[3]).
        Pack::store(w + j, a + b);
        Pack::store(w + m + j, Pack::load(weights + j) * (a - b));
    };
    constexpr std::size_t width = lanes::count<T>;
    std::size_t j = 0;
    for (; j + width <= m; j += width) fold.template operator()<width>(j);
    // The single steps cover any M that is not a multiple of the lane count, including an M below
    // it.
    for (; j < m; ++j) fold.template operator()<1>(j);
}

template <class T>
Status Dct2MixedRadix2<T>::run_inners(T* w, T* scratch) const {
    // A one-point DCT-II leaves its input as it is.
    if (half_ < 2) return {};
    // Both blocks of M, all N values of w, go to the inner executor in one call.
    return inner_->execute_with_scratch({w, n_}, {scratch, inner_scratch_});
}

template <class T>
void Dct2MixedRadix2<T>::combine(const T* w, T* y) const {
    const std::size_t m = half_;
    const T* even = w;
    const T* odd = w + m;
    // Odd output k is O[k] - X[2k-1], starting from X[1] = O[0]/2.
    T running = odd[0] * T(0.5);
    y[0] = even[0];
    y[1] = running;
    // Example M = 2: y[0] = E[0], y[1] = O[0]/2, y[2] = E[1], y[3] = O[1] - O[0]/2.
    for (std::size_t k = 1; k < m; ++k) {
        y[2 * k] = even[k];
        running = odd[k] - running;
        y[2 * k + 1] = running;
    }
}

template class Dct2MixedRadix2<float>;
template class Dct2MixedRadix2<double>;

}  // namespace velta
