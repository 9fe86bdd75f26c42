#include "mdct/factories.hpp"

namespace velta {

// The MDCT executor is not built yet; until it is, it reports it the way the
// typed factory reports an unbuilt kind.
template <class T>
Result<ExecutorHandle<T>> make_mdct(std::size_t) {
    return fail(DctError::cant_create_underlying_fft("MDCT is not available yet"));
}

template Result<ExecutorHandle<float>> make_mdct<float>(std::size_t);
template Result<ExecutorHandle<double>> make_mdct<double>(std::size_t);

}  // namespace velta
