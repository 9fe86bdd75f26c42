/*
 * Runs a DST-IV as a DCT-IV of the reversed block with its odd outputs negated. The constructor
 * looks for the DCT-IV's own folded DST-IV run by a cast. The four public entry points only check
 * sizes or supply scratch, then meet in run, which either hands all blocks to that run or handles
 * each block itself. plan_dst4 prefers a fixed DST-IV kernel and otherwise wraps a planned DCT-IV.
 */
#include "dst.hpp"

#include "batch.hpp"
#include "kernels/dct4_cache.hpp"
#include "lanes.hpp"
#include "planners.hpp"

namespace velta {

namespace {

// y[j] = x[N-1-j]; x may be y (then the two ends swap, a vector at a time
// while whole vectors from both ends do not meet).
template <class T>
void reverse_into(const T* x, T* y, std::size_t n) {
    // Both vectors are loaded before either store, so x == y works, and the loop stops before
    // front and back would overlap: for n = 10 and 4 lanes it swaps 0..3 with 6..9 and leaves 4
    // and 5 to the scalar loop.
    constexpr std::size_t width = lanes::count<T>;
    std::size_t j = 0;
    for (; 2 * (j + width) <= n; j += width) {
        const auto front = lanes::load(x + j);
        const auto back = lanes::load(x + n - j - width);
        lanes::store(y + j, lanes::reverse<T>(back));
        lanes::store(y + n - j - width, lanes::reverse<T>(front));
    }
    // k is tested and then decremented, so an odd middle sample is copied onto itself, which still
    // writes it when x and y differ: for n = 5 the pairs are (0,4), (1,3), then (2,2).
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
    for (; k + width <= n; k += width)
        lanes::store(y + k, lanes::flip_signs<T>(lanes::load(y + k), lanes::odd_signs<T>));
    for (; k < n; ++k)
        if (k % 2 == 1) y[k] = -y[k];
}

}  // namespace

template <class T>
Dst4ViaDct4<T>::Dst4ViaDct4(ExecutorHandle<T> dct4)
    : dct4_(std::move(dct4)),
      folded_(dynamic_cast<const Dct4DstRun<T>*>(dct4_.get())),
      n_(dct4_->length()),
      scratch_length_(dct4_->scratch_length()) {}

template <class T>
Status Dst4ViaDct4<T>::execute(std::span<T> data) const {
    return with_scratch<T>(scratch_length(), [&](std::span<T> scratch) { return execute_with_scratch(data, scratch); });
}

template <class T>
Status Dst4ViaDct4<T>::execute_with_scratch(std::span<T> data, std::span<T> scratch) const {
    if (auto checked = check_in_place(data.size(), n_, scratch.size(), scratch_length()); !checked) return checked;
    return run(data, data, scratch);
}

template <class T>
Status Dst4ViaDct4<T>::execute_out_of_place(std::span<const T> input, std::span<T> output) const {
    return with_scratch<T>(scratch_length(), [&](std::span<T> scratch) {
        return execute_out_of_place_with_scratch(input, output, scratch);
    });
}

template <class T>
Status Dst4ViaDct4<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                         std::span<T> scratch) const {
    if (auto checked = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_length());
        !checked)
        return checked;
    return run(input, output, scratch);
}

template <class T>
Status Dst4ViaDct4<T>::run(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    if (folded_) return folded_->run_dst4(input, output, scratch);
    const std::span<T> inner_scratch = scratch.first(scratch_length_);
    for (std::size_t start = 0; start < input.size(); start += n_) {
        const std::span<T> block = output.subspan(start, n_);
        // Reversing into the output lets the DCT-IV run in place on the block; when input and
        // output are the same buffer, reverse_into swaps within the block.
        reverse_into(input.data() + start, block.data(), n_);
        if (auto status = dct4_->execute_with_scratch(block, inner_scratch); !status) return status;
        negate_odd(block.data(), n_);
    }
    return {};
}

template <class T>
Result<ExecutorHandle<T>> plan_dst4(std::size_t n) {
    // The lengths of the DCT-IV kernels have DST-IV kernels; an empty handle means none.
    if (auto kernel = cached_dst4_kernel<T>(n); !kernel || *kernel) return kernel;
    auto dct4 = plan_dct4<T>(n);
    if (!dct4) return dct4;
    return make_executor<Dst4ViaDct4<T>>(std::move(*dct4));
}

// Definitions for the two types the header declares extern.
template class Dst4ViaDct4<float>;
template class Dst4ViaDct4<double>;
template Result<ExecutorHandle<float>> plan_dst4<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst4<double>(std::size_t);

}  // namespace velta
