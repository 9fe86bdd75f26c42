/*
 * Plans a complex DFT of length n through plan_forward, which builds only a forward transform, and
 * gets the inverse by conjugating each block before and after running it. create returns the plan
 * behind a shared pointer and reports an allocation failure as an EngineError rather than
 * throwing. execute allocates a zeroed scratch and passes it to execute_with_scratch, which checks
 * the buffer, splits it into whole blocks and runs each block through the same scratch.
 */
#include "fft/complex_fft.hpp"

#include <new>
#include <utility>

#include "fft/blocks.hpp"
#include "fft/tables.hpp"

namespace velta::fft {
namespace {

template <class T>
void conjugate(std::span<Complex<T>> values) {
    for (auto& value : values) value.im = -value.im;
}

}  // namespace

template <class T>
std::expected<std::shared_ptr<const ComplexFft<T>>, EngineError> ComplexFft<T>::create(std::size_t n,
                                                                                      Direction direction) {
    if (n == 0) return std::unexpected(EngineError::zero_sized());
    auto transform = plan_forward<T>(n);
    if (!transform) return std::unexpected(std::move(transform.error()));
    try {
        // make_shared can throw bad_alloc; the reported size covers the plan object alone.
        return std::make_shared<const ComplexFft>(std::move(*transform), direction);
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(ComplexFft)));
    }
}

template <class T>
Outcome ComplexFft<T>::execute(std::span<Complex<T>> buffer) const {
    // Every call gets its own scratch, so calls on one shared plan never write the same scratch.
    auto scratch = allocate_filled<Complex<T>>(scratch_length(), {});
    if (!scratch) return std::unexpected(std::move(scratch.error()));
    return execute_with_scratch(buffer, *scratch);
}

template <class T>
Outcome ComplexFft<T>::execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>> scratch) const {
    const std::size_t n = length();
    // Checked first because whole_blocks would report zero blocks for an empty buffer, and the
    // call would succeed doing nothing.
    if (buffer.empty()) return std::unexpected(EngineError::zero_sized());
    // With n = 8, 24 values give 3 blocks; 20 values leave a partial block and fail.
    const auto blocks = whole_blocks(buffer.size(), n);
    if (!blocks) return std::unexpected(EngineError::size_multiplier(buffer.size(), n));
    // Checked once, since every block reuses the scratch from its start.
    if (scratch.size() < scratch_length())
        return std::unexpected(EngineError::scratch_too_small(scratch_length(), scratch.size()));
    for (std::size_t b = 0; b < *blocks; ++b) {
        const auto block = buffer.subspan(b * n, n);
        // The inverse DFT is the conjugate of the forward DFT of the conjugate.
        if (direction_ == Direction::Inverse) conjugate(block);
        transform_->run(block.data(), scratch.data());
        if (direction_ == Direction::Inverse) conjugate(block);
    }
    return {};
}

template class ComplexFft<float>;
template class ComplexFft<double>;

}  // namespace velta::fft
