#include "dst.hpp"

#include <algorithm>

#include "planners.hpp"

namespace velta {

template <class T>
Status Dst4ViaDct4<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    if (input.data() == output.data()) {
        std::reverse(output.begin(), output.end());
    } else {
        std::reverse_copy(input.begin(), input.end(), output.begin());
    }
    if (auto status = dct4_->execute_with_scratch(output, scratch.first(dct4_->scratch_length())); !status)
        return status;
    for (std::size_t k = 1; k < n_; k += 2) output[k] = -output[k];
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
