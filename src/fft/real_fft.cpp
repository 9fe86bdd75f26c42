// The 32-byte vectors of the wide lanes never cross a call: everything that
// takes them is inlined, so the ABI note about them without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/real_fft.hpp"

#include <new>
#include <utility>

#include "fft/blocks.hpp"
#include "fft/dispatch.hpp"
#include "fft/factors.hpp"
#include "fft/lanes.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {

template <class T>
RealToComplexFft<T>::RealToComplexFft(std::size_t n, TransformPointer<T> inner,
                                      std::unique_ptr<const OddRealFft<T>> odd, Table<Complex<T>> real_pairs,
                                      Table<Complex<T>> signed_imaginary)
    : n_(n),
      inner_(std::move(inner)),
      odd_(std::move(odd)),
      real_pairs_(std::move(real_pairs)),
      signed_imaginary_(std::move(signed_imaginary)),
      scratch_length_(odd_ ? odd_->scratch_length() : inner_->scratch_length()),
      wide_(wide_copy_enabled()) {}

namespace {

// Whether the even transform of n builds its twiddles before it plans its
// inner transform (see create).
template <class T>
bool builds_before_inner(std::size_t n) {
    return n % 4 == 0 || (checked_mul(n, sizeof(Complex<T>)) && is_odd_prime(n / 2));
}

// What the even transform of n builds of its own: the two twiddle tables
// (2 (n/4 + 1) complex values), and where it builds them first the roots it
// offers to the plan's sharing.
template <class T>
std::size_t own_bytes(std::size_t n) {
    const std::size_t twiddle_count = n / 4 + 1;
    const std::size_t tables = saturating_mul(twiddle_count, 2 * sizeof(Complex<T>));
    return builds_before_inner<T>(n) ? saturating_add(tables, offered_roots_bytes(n, twiddle_count)) : tables;
}

}  // namespace

template <class T>
std::size_t RealToComplexFft<T>::claimed_bytes(std::size_t n) {
    if (n % 2 == 1) return OddRealFft<T>::claimed_bytes(n);
    return saturating_add(claim_cost(own_bytes<T>(n)), fft::claimed_bytes<T>(n / 2, n / 2));
}

template <class T>
std::expected<std::shared_ptr<const RealToComplexFft<T>>, EngineError> RealToComplexFft<T>::create(std::size_t n) try {
    if (n == 0) return std::unexpected(EngineError::zero_sized());
    TransformPointer<T> inner;
    std::unique_ptr<const OddRealFft<T>> odd;
    Table<Complex<T>> real_pairs;
    Table<Complex<T>> signed_imaginary;
    if (n % 2 == 1) {
        auto planned = OddRealFft<T>::create(n);
        if (!planned) return std::unexpected(std::move(planned.error()));
        odd = std::move(*planned);
    } else {
        // The twiddles' roots of n come first and are offered to the plan's
        // sharing where the inner transform of n/2 (or another part of the
        // plan) can take its own from them: a mixed-radix n/2 when even,
        // whose roots of n/2 are among them, or Bluestein's chirp of a prime
        // n/2, which evaluates the same roots of n; a mixed-radix odd n/2
        // needs roots past them, and there they would cost a copy for nothing.
        // (Lengths whose data and scratch could never be had are not factored:
        // their inner plan fails at once.)
        const bool offered = builds_before_inner<T>(n);
        // Its own parts, claimed until they are built (see room.hpp), and
        // where they are built first the inner transform's claims, passed on
        // to it then; the inner transform's scratch is the plan's.
        const std::size_t own = own_bytes<T>(n);
        if (own == unformable_bytes) return std::unexpected(EngineError::too_big(n));
        const std::size_t inner_bytes = offered ? fft::claimed_bytes<T>(n / 2, n / 2) : 0;
        RoomClaim room(saturating_add(own, inner_bytes));
        if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));
        auto plan_inner = [&]() -> std::expected<void, EngineError> {
            auto planned = plan_forward<T>(n / 2);
            if (!planned) return std::unexpected(std::move(planned.error()));
            inner = std::move(*planned);
            return {};
        };
        if (!offered)
            if (auto planned = plan_inner(); !planned) return std::unexpected(std::move(planned.error()));
        const std::size_t twiddle_count = n / 4 + 1;
        auto pairs = allocate_table<Complex<T>>(twiddle_count);
        if (!pairs) return std::unexpected(std::move(pairs.error()));
        auto imaginary = allocate_table<Complex<T>>(twiddle_count);
        if (!imaginary) return std::unexpected(std::move(imaginary.error()));
        real_pairs = std::move(*pairs);
        signed_imaginary = std::move(*imaginary);
        // The roots first, then each turned into v = -i w / 2 and spread into
        // its two forms: v.re = w.im / 2 and v.im = -w.re / 2, halved exactly.
        if (offered)
            fill_and_offer_roots_of_unity<T>(n, real_pairs);
        else
            fill_roots_of_unity<T>(n, real_pairs);
        for (std::size_t k = 0; k < twiddle_count; ++k) {
            const Complex<T> w = real_pairs[k];
            const Complex<T> v{w.im * T(0.5), -w.re * T(0.5)};
            real_pairs[k] = {v.re, v.re};
            signed_imaginary[k] = {-v.im, v.im};
        }
        room.built(own);
        room.pass_on(inner_bytes);
        if (offered)
            if (auto planned = plan_inner(); !planned) return std::unexpected(std::move(planned.error()));
    }
    try {
        return std::make_shared<const RealToComplexFft>(n, std::move(inner), std::move(odd), std::move(real_pairs),
                                                        std::move(signed_imaginary));
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(RealToComplexFft)));
    }
} catch (const std::bad_alloc&) {
    // The factors of n/2 could not be listed.
    return std::unexpected(EngineError::allocation(sizeof(Complex<T>) * n));
}

template <class T>
Outcome RealToComplexFft<T>::execute(std::span<T> input, std::span<Complex<T>> output) const {
    auto scratch = allocate_filled<Complex<T>>(complex_scratch_length(), {});
    if (!scratch) return std::unexpected(std::move(scratch.error()));
    return execute_with_scratch(input, output, *scratch);
}

template <class T>
Outcome RealToComplexFft<T>::execute_with_scratch(std::span<T> input, std::span<Complex<T>> output,
                                                  std::span<Complex<T>> scratch) const {
    const std::size_t bins = complex_length();
    if (input.empty() || output.empty()) return std::unexpected(EngineError::zero_sized());
    const auto transforms = whole_blocks(input.size(), n_);
    if (!transforms) return std::unexpected(EngineError::size_multiplier(input.size(), n_));
    const auto spectra = whole_blocks(output.size(), bins);
    if (!spectra) return std::unexpected(EngineError::size_multiplier(output.size(), bins));
    if (*spectra != *transforms) return std::unexpected(EngineError::samples_mismatch(*transforms, *spectra));
    if (scratch.size() < scratch_length_)
        return std::unexpected(EngineError::scratch_too_small(scratch_length_, scratch.size()));
    for (std::size_t t = 0; t < *transforms; ++t) {
        const T* block = input.data() + t * n_;
        Complex<T>* spectrum = output.data() + t * bins;
        if (odd_)
            odd_->run(block, spectrum, scratch.data());
        else
            transform_even(block, spectrum, scratch.data());
    }
    return {};
}

namespace {

// The samples taken in pairs are h = n/2 complex values z[j] = x[2j] + i x[2j+1];
// their DFT Z splits into the DFTs of the even and the odd samples,
// E[k] = (Z[k] + conj Z[h-k]) / 2 and O[k] = (Z[k] - conj Z[h-k]) / 2i, and
// X[k] = E[k] + w O[k], X[h-k] = conj(E[k] - w O[k]) with w = e^(-2 pi i k/n).
// w O[k] is (Z[k] - conj Z[h-k]) v with v = -i w / 2 from the tables: the same
// two products and sum, each rounded alike, as halving the difference, turning
// it by -i and then by w, with one product and two sign flips fewer.
// `spectrum` holds Z on entry and X[0] ... X[h] on return.
template <class T, std::size_t L>
VELTA_FFT_INLINE std::size_t untangle_lanes(Complex<T>* spectrum, std::size_t h, const Complex<T>* real_pairs,
                                            const Complex<T>* signed_imaginary) {
    using V = Lanes<T, L>;
    std::size_t k = 1;
    // Bins k ... k+L-1 with their partners h-k ... h-k-L+1, up to bin h/2, its
    // own partner: there the two groups share that one bin, and its direct
    // form is stored last, as below. Single values took the last vector's
    // bins before (real-to-complex 64 in single: 817 -> 766 instructions).
    for (; 2 * (k + L - 1) <= h; k += L) {
        const V a = V::load(spectrum + k);
        const V b = V::load(spectrum + h - k - (L - 1)).reversed().conj();
        const V even = (a + b) * T(0.5);
        const V odd = (a - b).turned_by(V::load(real_pairs + k), V::load(signed_imaginary + k));
        (even - odd).conj().reversed().store(spectrum + h - k - (L - 1));
        (even + odd).store(spectrum + k);
    }
    return k;
}

// The untangling in vectors of 16 bytes in either copy: in 32 bytes, where
// the partners' order is reversed across the halves, it took longer (h = 512:
// 700 against 570 ns in double, 400 against 360 ns in single).
template <class T>
VELTA_FFT_INLINE void untangle(Complex<T>* spectrum, std::size_t h, const Complex<T>* real_pairs,
                               const Complex<T>* signed_imaginary) {
    const Complex<T> z0 = spectrum[0];
    std::size_t k = untangle_lanes<T, narrow_lanes<T>>(spectrum, h, real_pairs, signed_imaginary);
    for (; 2 * k <= h; ++k) {
        const Complex<T> a = spectrum[k];
        const Complex<T> b = spectrum[h - k].conj();
        const Complex<T> even = (a + b) * T(0.5);
        const Complex<T> v{real_pairs[k].re, signed_imaginary[k].im};
        const Complex<T> odd = (a - b) * v;
        // For k = h/2 both land in one bin: the direct form is written last.
        spectrum[h - k] = (even - odd).conj();
        spectrum[k] = even + odd;
    }
    spectrum[0] = {z0.re + z0.im, T(0)};
    spectrum[h] = {z0.re - z0.im, T(0)};
}

}  // namespace

template <class T>
void RealToComplexFft<T>::transform_even(const T* input, Complex<T>* output, Complex<T>* scratch) const {
    // The samples in pairs are already laid out as the complex values z[j].
    inner_->run_out_of_place(reinterpret_cast<const Complex<T>*>(input), output, scratch);
    run_copy(wide_, [&](auto) { untangle<T>(output, n_ / 2, real_pairs_.data(), signed_imaginary_.data()); });
}

template class RealToComplexFft<float>;
template class RealToComplexFft<double>;

}  // namespace velta::fft
