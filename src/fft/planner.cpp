#include <new>
#include <utility>
#include <vector>

#include "fft/forward_transform.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"

namespace velta::fft {
namespace {

// Provisional direct DFT until the fast algorithms land.
template <class T>
class DirectDft final : public ForwardTransform<T> {
public:
    explicit DirectDft(std::vector<Complex<T>> roots) : roots_(std::move(roots)) {}
    std::size_t length() const override { return roots_.size(); }
    std::size_t scratch_length() const override { return roots_.size(); }
    void run(Complex<T>* data, Complex<T>* scratch) const override {
        const std::size_t n = roots_.size();
        for (std::size_t k = 0; k < n; ++k) {
            Complex<T> sum{};
            for (std::size_t j = 0; j < n; ++j) sum = sum + data[j] * roots_[(j * k) % n];
            scratch[k] = sum;
        }
        for (std::size_t k = 0; k < n; ++k) data[k] = scratch[k];
    }

private:
    std::vector<Complex<T>> roots_;
};

}  // namespace

template <class T>
std::expected<TransformPointer<T>, EngineError> plan_forward(std::size_t n) {
    auto roots = allocate_table<Complex<T>>(n);
    if (!roots) return std::unexpected(std::move(roots.error()));
    for (std::size_t r = 0; r < n; ++r) (*roots)[r] = root_of_unity<T>(r, n);
    try {
        return std::make_unique<const DirectDft<T>>(std::move(*roots));
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(DirectDft<T>)));
    }
}

template std::expected<TransformPointer<float>, EngineError> plan_forward<float>(std::size_t);
template std::expected<TransformPointer<double>, EngineError> plan_forward<double>(std::size_t);

}  // namespace velta::fft
