#include "dst.hpp"

#include "batch.hpp"
#include "kernels/dct4_cache.hpp"
#include "planners.hpp"

namespace velta {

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
        dst4_passes::reverse_into(input.data() + start, block.data(), n_);
        if (auto status = dct4_->execute_with_scratch(block, inner_scratch); !status) return status;
        dst4_passes::negate_odd(block.data(), n_);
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

template class Dst4ViaDct4<float>;
template class Dst4ViaDct4<double>;
template Result<ExecutorHandle<float>> plan_dst4<float>(std::size_t);
template Result<ExecutorHandle<double>> plan_dst4<double>(std::size_t);

}  // namespace velta
