// The vectors of the wide copy never cross a call: everything that takes them
// is inlined, so the ABI note about them without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/bluestein.hpp"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "fft/dispatch.hpp"
#include "fft/factors.hpp"
#include "fft/factor_table.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {

template <class T>
BluesteinFft<T>::BluesteinFft(TransformPointer<T> inner, FactorTable<T> chirp, FactorTable<T> kernel,
                              std::size_t bins)
    : inner_(std::move(inner)),
      chirp_(std::move(chirp)),
      kernel_(std::move(kernel)),
      bins_(bins),
      scratch_length_(kernel_.size() + inner_->scratch_length()),
      wide_(wide_copy_enabled()) {}

namespace {

// Bin k < bins takes the chirp at the offsets k - j, -(n-1) ... bins-1: a
// cyclic convolution of n + bins - 1 terms keeps them from wrapping onto
// each other. Its length, the smooth m that runs fastest.
std::optional<std::size_t> convolution_length(std::size_t n, std::size_t bins) {
    const auto terms = checked_add(n, bins);
    return terms ? fast_smooth_length(*terms - 1) : std::nullopt;
}

// Its own parts, claimed before the convolution's transform is planned (see
// room.hpp): the roots of 2n up to n in double (a temporary, given back
// before the factor tables are made), the chirp and the kernel in their two
// forms (2n + 2m values), the inner scratch that divides the kernel (a
// temporary of the inner transform's scratch, at most 2m) and the scratch's
// own m.
template <class T>
std::optional<std::size_t> own_claim_bytes(std::size_t n, std::size_t m) {
    const auto kernel_bytes = checked_mul(m, 5 * sizeof(Complex<T>));
    const auto chirp_bytes = checked_mul(n + 1, sizeof(Complex<double>) + 2 * sizeof(Complex<T>));
    return kernel_bytes && chirp_bytes ? checked_add(*kernel_bytes, *chirp_bytes) : std::nullopt;
}

}  // namespace

template <class T>
std::size_t BluesteinFft<T>::claimed_bytes(std::size_t n, std::size_t bins) {
    const auto m = convolution_length(n, bins);
    const auto own_bytes = m ? own_claim_bytes<T>(n, *m) : std::nullopt;
    if (!own_bytes) return unformable_bytes;
    return saturating_add(claim_cost(*own_bytes), fft::claimed_bytes<T>(*m, *m));
}

template <class T>
std::expected<TransformPointer<T>, EngineError> BluesteinFft<T>::create(std::size_t n, std::size_t bins) {
    const auto m = convolution_length(n, bins);
    const auto own_bytes = m ? own_claim_bytes<T>(n, *m) : std::nullopt;
    if (!own_bytes) return std::unexpected(EngineError::too_big(n));
    const RoomClaim room(*own_bytes);
    if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));
    auto inner = plan_forward<T>(*m);
    if (!inner) return std::unexpected(std::move(inner.error()));
    if (!checked_add(*m, (*inner)->scratch_length())) return std::unexpected(EngineError::too_big(n));
    // The roots of 2n up to n; the rest are their conjugates.
    auto roots = allocate_table<Complex<double>>(n + 1);
    if (!roots) return std::unexpected(std::move(roots.error()));
    auto chirp = allocate_table<Complex<T>>(n);
    if (!chirp) return std::unexpected(std::move(chirp.error()));
    auto kernel_values = allocate_table<Complex<T>>(*m);
    if (!kernel_values) return std::unexpected(std::move(kernel_values.error()));

    // c[k] = e^(-i pi k^2/n) = e^(-2 pi i (k^2 mod 2n)/2n); k^2 mod 2n
    // advances by 2k + 1 < 2n. The kernel holds the conjugate chirp at the
    // offsets -(n-1) ... bins-1, taken modulo m, and zeros between them; the
    // chirp and the kernel rounded to T.
    std::fill(kernel_values->begin() + static_cast<std::ptrdiff_t>(bins),
              kernel_values->end() - static_cast<std::ptrdiff_t>(n - 1), Complex<T>{T(0), T(0)});
    const std::uint64_t period = 2 * static_cast<std::uint64_t>(n);
    fill_roots_of_unity<double>(period, *roots);
    std::uint64_t square = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Complex<double> c = square <= n ? (*roots)[square] : (*roots)[period - square].conj();
        const Complex<T> rounded{static_cast<T>(c.re), static_cast<T>(c.im)};
        (*chirp)[k] = rounded;
        if (k < bins) (*kernel_values)[k] = rounded.conj();
        if (k > 0) (*kernel_values)[*m - k] = rounded.conj();
        square += 2 * static_cast<std::uint64_t>(k) + 1;
        if (square >= period) square -= period;
    }
    // The roots are released before the kernel's tables are made, which lowers the peak.
    roots->clear();
    roots->shrink_to_fit();
    auto chirp_factors = make_factor_table<T>(std::move(*chirp));
    if (!chirp_factors) return std::unexpected(std::move(chirp_factors.error()));
    auto kernel_factors = divided_factor_table<T>(**inner, std::move(*kernel_values), static_cast<double>(*m));
    if (!kernel_factors) return std::unexpected(std::move(kernel_factors.error()));

    return std::make_shared<const BluesteinFft>(std::move(*inner), std::move(*chirp_factors),
                                                std::move(*kernel_factors), bins);
}

// X[k] = c[k] sum_j (x[j] c[j]) conj c[k - j] with c[k] = e^(-i pi k^2/n): the
// convolution by two forward transforms, the inverse one as the conjugate of
// the forward transform of the conjugate.
// The products run in vectors of the copy's width, each rounding as the
// scalar one does.
template <class T>
void BluesteinFft<T>::run(Complex<T>* data, Complex<T>* scratch) const {
    const std::size_t n = length();
    const std::size_t m = kernel_.size();
    Complex<T>* values = scratch;
    Complex<T>* inner_scratch = scratch + m;
    run_copy(wide_, [&](auto wide_copy) {
        constexpr std::size_t lanes = decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>;
        multiply_by_table<false, false, T, lanes>(data, chirp_, values, n);
    });
    std::fill(values + n, values + m, Complex<T>{T(0), T(0)});
    inner_->run(values, inner_scratch);
    run_copy(wide_, [&](auto wide_copy) {
        constexpr std::size_t lanes = decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>;
        multiply_by_table<false, true, T, lanes>(values, kernel_, values, m);
    });
    inner_->run(values, inner_scratch);
    run_copy(wide_, [&](auto wide_copy) {
        constexpr std::size_t lanes = decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>;
        multiply_by_table<true, false, T, lanes>(values, chirp_, data, bins_);
    });
}

template class BluesteinFft<float>;
template class BluesteinFft<double>;

}  // namespace velta::fft
