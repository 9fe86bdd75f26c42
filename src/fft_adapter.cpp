/*
 * Turns the FFT engine's plans and run outcomes into this library's DctError results: the two plan
 * makers call the engine's create and, on failure, wrap the engine's error text as
 * CantCreateUnderlyingFft, while fft_status does the same for a failed run as FftError.
 * complex_fft_claimed_bytes passes the size question to the engine without building anything. Each
 * template is instantiated here for float and double only.
 */
#include "fft_adapter.hpp"

#include <new>
#include <utility>

namespace velta {

template <class T>
Result<ComplexFftHandle<T>> make_complex_fft(std::size_t n, bool inverse) {
    auto plan = ComplexFft<T>::create(n, inverse ? Direction::Inverse : Direction::Forward);
    if (!plan) return fail(DctError::cant_create_underlying_fft(plan.error().display()));
    return std::move(*plan);
}

template <class T>
Result<RealToComplexFftHandle<T>> make_r2c_fft(std::size_t n) {
    auto plan = RealToComplexFft<T>::create(n);
    if (!plan) return fail(DctError::cant_create_underlying_fft(plan.error().display()));
    return std::move(*plan);
}

template <class T>
std::size_t complex_fft_claimed_bytes(std::size_t n) {
    // A zero length asks for nothing, so the engine's claim count is only consulted for n >= 1.
    return n == 0 ? 0 : fft::claimed_bytes<T>(n, n);
}

DctError into_fft_error(DctError error) noexcept {
    try {
        // Copying the message text can itself fail to allocate, hence the catch below.
        return DctError::fft_error(error.message());
    } catch (const std::bad_alloc&) {
        // No memory for the text: the error goes on as it is.
        return error;
    }
}

Status fft_status(const fft::Outcome& outcome) {
    if (!outcome) return fail(DctError::fft_error(outcome.error().display()));
    return {};
}

template Result<ComplexFftHandle<float>> make_complex_fft<float>(std::size_t, bool);
template Result<ComplexFftHandle<double>> make_complex_fft<double>(std::size_t, bool);
template Result<RealToComplexFftHandle<float>> make_r2c_fft<float>(std::size_t);
template Result<RealToComplexFftHandle<double>> make_r2c_fft<double>(std::size_t);
template std::size_t complex_fft_claimed_bytes<float>(std::size_t);
template std::size_t complex_fft_claimed_bytes<double>(std::size_t);

}  // namespace velta
