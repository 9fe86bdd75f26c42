// How the transforms obtain FFT plans: engine failures become DctError values.
#pragma once

#include <cstddef>
#include <memory>

#include "error.hpp"
#include "fft/complex_fft.hpp"
#include "fft/direction.hpp"
#include "fft/engine_error.hpp"
#include "fft/real_fft.hpp"

namespace velta {

using fft::ComplexFft;
using fft::Direction;
using fft::RealToComplexFft;

template <class T>
using ComplexFftHandle = std::shared_ptr<const ComplexFft<T>>;
template <class T>
using RealToComplexFftHandle = std::shared_ptr<const RealToComplexFft<T>>;

// A complex plan of length n, Forward unless `inverse`; an engine failure
// becomes CantCreateUnderlyingFft carrying the engine's text.
template <class T>
Result<ComplexFftHandle<T>> make_complex_fft(std::size_t n, bool inverse);

// A forward real-to-complex plan of length n; failures as make_complex_fft.
template <class T>
Result<RealToComplexFftHandle<T>> make_r2c_fft(std::size_t n);

// What the claims of make_complex_fft(n, ...) ask in all (see room.hpp),
// without building: for a plan that builds before it asks for the FFT.
template <class T>
std::size_t complex_fft_claimed_bytes(std::size_t n);

// FftError carrying the message text of `error`; `error` itself where no
// memory for that text is to be had.
DctError into_fft_error(DctError error) noexcept;

// Success, or FftError carrying the engine's text: how an executor reports a
// failed run of its plan.
Status fft_status(const fft::Outcome& outcome);

extern template Result<ComplexFftHandle<float>> make_complex_fft<float>(std::size_t, bool);
extern template Result<ComplexFftHandle<double>> make_complex_fft<double>(std::size_t, bool);
extern template Result<RealToComplexFftHandle<float>> make_r2c_fft<float>(std::size_t);
extern template Result<RealToComplexFftHandle<double>> make_r2c_fft<double>(std::size_t);
extern template std::size_t complex_fft_claimed_bytes<float>(std::size_t);
extern template std::size_t complex_fft_claimed_bytes<double>(std::size_t);

}  // namespace velta
