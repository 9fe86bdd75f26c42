// Prime-factor DCT-II kernels (prime_factor_step.hpp): 12, 24, 48 = 3 x 4, 8, 16
// and 20 = 5 x 4 over inline split-radix transforms; 15, 21 = 3 x 5, 7 and
// 35 = 5 x 7 over inline folded direct evaluations; 30, 42 = 5, 7 x 6 over
// inline 6-point butterflies.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "butterflies.hpp"
#include "kernel_cache.hpp"
#include "kernels/constants.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_dct2_network.hpp"
#include "kernels/prime_factor_step.hpp"
#include "kernels/split_radix_dct2.hpp"

namespace velta {

namespace prime_factor {

constexpr bool is_power_of_two(std::size_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// The p-point stage runs first on the columns, except for 20 and 42, whose
// q-point transforms run first on the rows.
constexpr bool stage_first(std::size_t p, std::size_t q) { return !(p == 5 && q == 4) && p != 7; }

// The split-radix state of a power-of-two q.
template <std::size_t Q>
constexpr std::size_t inner_state_size() {
    if constexpr (is_power_of_two(Q)) {
        return SplitRadixLayout<Q>::size;
    } else {
        return 0;
    }
}
constexpr bool holds_sin_pi_over_3(std::size_t p, std::size_t q) { return p == 3 || q == 6; }

// cos and sin of pi a / p for the 5- and 7-point stages: the constants of the
// folded p-point evaluation.
template <class T, std::size_t P>
constexpr StageConstants<T, P> literal_stage_constants() {
    StageConstants<T, P> k{};
    for (std::size_t a = 1; a <= (P - 1) / 2; ++a) {
        k.cos[a] = odd_dct2::cos_constant<T, P>(a);
        k.sin[a] = odd_dct2::sin_constant<T, P>(a);
    }
    return k;
}

template <std::size_t P, std::size_t Q>
constexpr std::size_t state_size() {
    return inner_state_size<Q>() + (holds_sin_pi_over_3(P, Q) ? 1 : 0);
}

// The state of the P Q-point kernel: the split-radix state of a power-of-two
// q, then sin(pi/3) where the 3-point stage or the 6-point butterflies need it.
template <class T, std::size_t P, std::size_t Q>
void fill_state(T* state) {
    if constexpr (inner_state_size<Q>() > 0) fill_split_radix_state<T, Q>(state);
    if constexpr (holds_sin_pi_over_3(P, Q)) state[inner_state_size<Q>()] = held_sin_pi_over_3<T>();
}

template <class T, std::size_t P, std::size_t Q>
StageConstants<T, P> stage_constants(const T* state) {
    if constexpr (P == 3) {
        // cos(pi/3) = 1/2 in the code, sin(pi/3) the held value.
        return {{T(0), T(0.5)}, {T(0), state[inner_state_size<Q>()]}};
    } else {
        return literal_stage_constants<T, P>();
    }
}

// The q-point DCT-II of the rows.
template <class T, std::size_t P, std::size_t Q, class V>
void inner_dct2(const V* in, V* out, const T* state) {
    if constexpr (is_power_of_two(Q)) {
        split_radix_dct2<T, Q>(in, out, state);
    } else if constexpr (Q == 6) {
        dct2_6(in, out, state[inner_state_size<Q>()]);
    } else {
        folded_dct2<T, Q>(in, out);
    }
}

}  // namespace prime_factor

// The prime-factor DCT-II of P Q points over the state of
// prime_factor::fill_state. The samples V are T, or several blocks side by side in lanes.
template <class T, std::size_t P, std::size_t Q, class V>
inline void prime_factor_dct2(const V* in, V* out, const T* state) {
    prime_factor::transform<T, P, Q, prime_factor::stage_first(P, Q)>(
        in, out, prime_factor::stage_constants<T, P, Q>(state),
        [state](const V* inner_in, V* inner_out) { prime_factor::inner_dct2<T, P, Q>(inner_in, inner_out, state); });
}

template <class T, std::size_t P, std::size_t Q>
class Dct2PrimeFactorKernel final : public FixedKernel<Dct2PrimeFactorKernel<T, P, Q>, T, P * Q> {
public:
    static constexpr std::size_t kStateSize = prime_factor::state_size<P, Q>();

    Dct2PrimeFactorKernel() { prime_factor::fill_state<T, P, Q>(state_.data()); }

    std::span<const T, kStateSize> state() const { return state_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        prime_factor_dct2<T, P, Q>(in, out, state_.data());
    }

private:
    std::array<T, kStateSize> state_;
};

template <class T> using Dct2Kernel12 = Dct2PrimeFactorKernel<T, 3, 4>;
template <class T> using Dct2Kernel15 = Dct2PrimeFactorKernel<T, 3, 5>;
template <class T> using Dct2Kernel20 = Dct2PrimeFactorKernel<T, 5, 4>;
template <class T> using Dct2Kernel21 = Dct2PrimeFactorKernel<T, 3, 7>;
template <class T> using Dct2Kernel24 = Dct2PrimeFactorKernel<T, 3, 8>;
template <class T> using Dct2Kernel30 = Dct2PrimeFactorKernel<T, 5, 6>;
template <class T> using Dct2Kernel35 = Dct2PrimeFactorKernel<T, 5, 7>;
template <class T> using Dct2Kernel42 = Dct2PrimeFactorKernel<T, 7, 6>;
template <class T> using Dct2Kernel48 = Dct2PrimeFactorKernel<T, 3, 16>;

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_PRIME_FACTOR_DCT2_KERNELS(prefix, T)                 \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 3, 4>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 3, 5>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 5, 4>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 3, 7>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 3, 8>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 5, 7>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 5, 6>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 7, 6>) \
    VELTA_CACHED_KERNEL(prefix, T, Dct2PrimeFactorKernel<T, 3, 16>)
VELTA_PRIME_FACTOR_DCT2_KERNELS(extern, float)
VELTA_PRIME_FACTOR_DCT2_KERNELS(extern, double)

}  // namespace velta
