#include "dst.hpp"

#include "lanes.hpp"
#include "planners.hpp"

namespace velta {

namespace {

// y[j] = x[N-1-j]; x may be y (then the two ends swap, a vector at a time
// while whole vectors from both ends do not meet).
template <class T>
void reverse_into(const T* x, T* y, std::size_t n) {
    constexpr std::size_t width = lanes::count<T>;
    std::size_t j = 0;
    for (; 2 * (j + width) <= n; j += width) {
        const auto front = lanes::load(x + j);
        const auto back = lanes::load(x + n - j - width);
        lanes::store(y + j, lanes::reverse<T>(back));
        lanes::store(y + n - j - width, lanes::reverse<T>(front));
    }
    for (std::size_t k = n - j; j < k--; ++j) {
        const T front = x[j];
        y[j] = x[k];
        y[k] = front;
    }
}

// y[k] = -y[k] for odd k: an exact sign change.
template <class T>
void negate_odd(T* y, std::size_t n) {
    constexpr std::size_t width = lanes::count<T>;
    std::size_t k = 0;
    for (; k + width <= n; k += width) lanes::store(y + k, lanes::load(y + k) * lanes::alternating<T>);
    for (; k < n; ++k)
        if (k % 2 == 1) y[k] = -y[k];
}

}  // namespace

template <class T>
Status Dst4ViaDct4<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    reverse_into(input.data(), output.data(), n_);
    if (auto status = dct4_->execute_with_scratch(output, scratch.first(dct4_->scratch_length())); !status)
        return status;
    negate_odd(output.data(), n_);
    return {};
}

template <class T>
Result<ExecutorHandle<T>> plan_dst4(std::size_t n) {
    auto dct4 = plan_dct4<T>(n);
    if (!dct4) return dct4;
    return make_executor<Dst4ViaDct4<T>>(std::move(*dct4));
}

template class Dst4ViaDct4<float>;
template class Dst4ViaDct4<double>;
template Result<ExecutorHandle<float>> plan_dst4<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst4<double>(std::size_t);

}  // namespace velta
