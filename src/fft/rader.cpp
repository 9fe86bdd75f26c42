// The vectors of the wide copy never cross a call: everything that takes them
// is inlined, so the ABI note about them without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/rader.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "fft/dispatch.hpp"
#include "fft/factors.hpp"
#include "fft/odd_real_fft.hpp"
#include "fft/plan_sharing.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {

template <class T>
RaderFft<T>::RaderFft(TransformPointer<T> inner, Table<std::uint32_t> input_order,
                      Table<std::uint32_t> output_order, FactorTable<T> kernel)
    : inner_(std::move(inner)),
      input_order_(std::move(input_order)),
      output_order_(std::move(output_order)),
      kernel_(std::move(kernel)),
      scratch_length_(input_order_.size() + inner_->scratch_length()),
      wide_(wide_copy_enabled()) {}

namespace {

// Its own parts, claimed before the convolution's transform is planned (see
// room.hpp): the roots of p in double (a temporary), the kernel in its two
// forms and the inner scratch that divides it (a temporary of the inner
// transform's scratch, at most 2 (p - 1) values), the scratch's own p - 1
// values and the two orders of p - 1 indices.
template <class T>
std::optional<std::size_t> own_claim_bytes(std::size_t p) {
    constexpr std::size_t bytes_a_point =
        sizeof(Complex<double>) + 5 * sizeof(Complex<T>) + 2 * sizeof(std::uint32_t);
    return checked_mul(p, bytes_a_point);
}

}  // namespace

template <class T>
std::size_t RaderFft<T>::claimed_bytes(std::size_t p) {
    const auto own_bytes = own_claim_bytes<T>(p);
    if (!own_bytes) return unformable_bytes;
    return saturating_add(claim_cost(*own_bytes), fft::claimed_bytes<T>(p - 1, p - 1));
}

template <class T>
std::expected<TransformPointer<T>, EngineError> RaderFft<T>::create(std::size_t p) {
    const auto prime = static_cast<std::uint32_t>(p);
    const auto root = primitive_root(prime);
    if (!root) return std::unexpected(EngineError::no_primitive_root(p));
    const std::size_t convolution_length = p - 1;

    const auto own_bytes = own_claim_bytes<T>(p);
    if (!own_bytes) return std::unexpected(EngineError::too_big(p));
    const RoomClaim room(*own_bytes);
    if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));
    auto inner = plan_forward<T>(convolution_length);
    if (!inner) return std::unexpected(std::move(inner.error()));
    if (!checked_add(convolution_length, (*inner)->scratch_length())) return std::unexpected(EngineError::too_big(p));
    auto input_order = allocate_table<std::uint32_t>(convolution_length);
    if (!input_order) return std::unexpected(std::move(input_order.error()));
    auto output_order = allocate_table<std::uint32_t>(convolution_length);
    if (!output_order) return std::unexpected(std::move(output_order.error()));
    auto roots = allocate_table<Complex<double>>(p);
    if (!roots) return std::unexpected(std::move(roots.error()));
    auto kernel_values = allocate_table<Complex<T>>(convolution_length);
    if (!kernel_values) return std::unexpected(std::move(kernel_values.error()));

    // g^q: the first powers one after the other, the rest each from the one
    // `stride` places before, so that the products do not wait on each other:
    // eight chains keep the multiplier busy, where one long one made short
    // primes wait on every product.
    std::uint32_t* powers = input_order->data();
    const FixedMultiplier by_root(*root, prime);
    constexpr std::size_t stride = 8;
    std::uint32_t power = 1;
    for (std::size_t q = 0; q < std::min(stride, convolution_length); ++q) {
        powers[q] = power;
        power = by_root.times(power);
    }
    const FixedMultiplier by_stride(power, prime);
    if (convolution_length > stride) {
        // The chains' last powers held in registers, where reading each back
        // from memory put a store-to-load delay into every step.
        std::uint32_t chains[stride];
        std::copy_n(powers, stride, chains);
        std::size_t q = stride;
        for (; q + stride <= convolution_length; q += stride) {
#pragma GCC unroll 8
            for (std::size_t c = 0; c < stride; ++c) powers[q + c] = chains[c] = by_stride.times(chains[c]);
        }
        for (std::size_t c = 0; q < convolution_length; ++q, ++c) powers[q] = by_stride.times(chains[c]);
    }
    // g^-q = g^(p-1-q): the powers read backwards, and the kernel's roots at
    // them, rounded to T.
    fill_roots_of_unity<double>(p, *roots);
    const Complex<double>* root_table = roots->data();
    std::uint32_t* inverse_powers = output_order->data();
    Complex<T>* kernel = kernel_values->data();
    const auto rounded = [](Complex<double> w) { return Complex<T>{static_cast<T>(w.re), static_cast<T>(w.im)}; };
    inverse_powers[0] = 1;
    kernel[0] = rounded(root_table[1]);
    for (std::size_t q = 1; q < convolution_length; ++q) {
        const std::uint32_t inverse = powers[convolution_length - q];
        inverse_powers[q] = inverse;
        kernel[q] = rounded(root_table[inverse]);
    }
    // A short prime's roots go to the plan's sharing: an odd real transform
    // with a leg of p sums its real leg's pairs directly from the same roots.
    // Without a sharing, or for longer primes, they are released before the
    // kernel's tables are made, which lowers the peak.
    if (p <= largest_direct_real_prime<T>) PlanSharing::keep_roots(p, std::move(*roots));
    roots->clear();
    roots->shrink_to_fit();
    auto kernel_factors =
        divided_factor_table<T>(**inner, std::move(*kernel_values), static_cast<double>(convolution_length));
    if (!kernel_factors) return std::unexpected(std::move(kernel_factors.error()));

    return std::make_shared<const RaderFft>(std::move(*inner), std::move(*input_order), std::move(*output_order),
                                            std::move(*kernel_factors));
}

// With a[q] = x[g^q] and b[q] = e^(-2 pi i g^-q/p), X[g^-m] = x[0] + (a * b)[m]
// (cyclic convolution) and X[0] = x[0] + sum a. The convolution's inverse
// transform is the conjugate of the forward transform of the conjugate.
template <class T>
void RaderFft<T>::run(Complex<T>* data, Complex<T>* scratch) const {
    const std::size_t length = input_order_.size();
    Complex<T>* values = scratch;
    Complex<T>* inner_scratch = scratch + length;
    const Complex<T> first = data[0];
    for (std::size_t q = 0; q < length; ++q) values[q] = data[input_order_[q]];
    inner_->run(values, inner_scratch);
    data[0] = first + values[0];
    run_copy(wide_, [&](auto wide_copy) {
        constexpr std::size_t lanes = decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>;
        multiply_by_table<false, true, T, lanes>(values, kernel_, values, length);
    });
    inner_->run(values, inner_scratch);
    for (std::size_t q = 0; q < length; ++q) data[output_order_[q]] = first + values[q].conj();
}

template class RaderFft<float>;
template class RaderFft<double>;

}  // namespace velta::fft
