#include "dst.hpp"

#include <algorithm>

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
Status Dst4ViaDct4<T>::execute_with_scratch(std::span<T> data, std::span<T> scratch) const {
    if (!dct4_cannot_fail_) return BatchExecutor<Dst4ViaDct4<T>, T>::execute_with_scratch(data, scratch);
    if (auto checked = check_in_place(data.size(), n_, scratch.size(), scratch_length()); !checked) return checked;
    run_groups(data.data(), data.data(), data.size() / n_, scratch);
    return {};
}

template <class T>
Status Dst4ViaDct4<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                         std::span<T> scratch) const {
    if (!dct4_cannot_fail_)
        return BatchExecutor<Dst4ViaDct4<T>, T>::execute_out_of_place_with_scratch(input, output, scratch);
    if (auto checked = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_length());
        !checked)
        return checked;
    run_groups(input.data(), output.data(), input.size() / n_, scratch);
    return {};
}

template <class T>
void Dst4ViaDct4<T>::run_groups(const T* in, T* out, std::size_t count, std::span<T> scratch) const {
    const std::size_t group = blocks_per_group<T>(n_);
    for (std::size_t first = 0; first < count; first += group) {
        const std::size_t blocks = std::min(group, count - first);
        T* y = out + first * n_;
        for (std::size_t b = 0; b < blocks; ++b) reverse_into(in + (first + b) * n_, y + b * n_, n_);
        // Cannot fail.
        (void)dct4_->execute_with_scratch({y, blocks * n_}, scratch.first(dct4_->scratch_length()));
        for (std::size_t b = 0; b < blocks; ++b) negate_odd(y + b * n_, n_);
    }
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
