// The straight-line network of the fixed DCT-II kernel of each length H up to
// 16, as a block function over the state that kernel holds:
//
//     Dct2Network<T, H>::state_size       values of state
//     Dct2Network<T, H>::fill(T* state)   builds them as the kernel does
//     Dct2Network<T, H>::run(in, out, state)   // in, out: T, or several blocks side by side in lanes
//
// run is the very function the kernel's transform calls, so code that runs
// the network inline (the even DCT-IV kernels) gives the kernel's bits.
#pragma once

#include <cstddef>

#include "butterflies.hpp"
#include "kernels/constants.hpp"
#include "kernels/dct2_prime_factor.hpp"
#include "kernels/odd_dct2_network.hpp"
#include "kernels/split_radix_dct2.hpp"

namespace velta {

template <class T, std::size_t H>
struct Dct2Network;

// The DCT-II of one point leaves it as it is.
template <class T>
struct Dct2Network<T, 1> {
    static constexpr std::size_t state_size = 0;
    static void fill(T*) {}
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T*) {
        out[0] = in[0];
    }
};

template <class T, std::size_t H>
    requires(H == 2 || H == 4 || H == 8 || H == 16)
struct Dct2Network<T, H> {
    static constexpr std::size_t state_size = SplitRadixLayout<H>::size;
    static void fill(T* state) { fill_split_radix_state<T, H>(state); }
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* state) {
        split_radix_dct2<T, H>(in, out, state);
    }
};

template <class T>
struct Dct2Network<T, 3> {
    static constexpr std::size_t state_size = 1;
    static void fill(T* state) { state[0] = held_sin_pi_over_3<T>(); }
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* state) {
        dct2_3(in, out, state[0]);
    }
};

template <class T>
struct Dct2Network<T, 6> {
    static constexpr std::size_t state_size = 1;
    static void fill(T* state) { state[0] = held_sin_pi_over_3<T>(); }
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* state) {
        dct2_6(in, out, state[0]);
    }
};

template <class T, std::size_t H>
    requires(H == 5 || H == 7 || H == 9 || H == 11 || H == 13)
struct Dct2Network<T, H> {
    static constexpr std::size_t state_size = 0;
    static void fill(T*) {}
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T*) {
        folded_dct2<T, H>(in, out);
    }
};

template <class T, std::size_t H>
    requires(H == 10 || H == 14)
struct Dct2Network<T, H> {
    static constexpr std::size_t state_size = 0;
    static void fill(T*) {}
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T*) {
        dct2_twice_odd<T, H / 2>(in, out);
    }
};

template <class T, std::size_t H>
    requires(H == 12 || H == 15)
struct Dct2Network<T, H> {
    static constexpr std::size_t p = 3;
    static constexpr std::size_t q = H / 3;
    static constexpr std::size_t state_size = prime_factor::state_size<p, q>();
    static void fill(T* state) { prime_factor::fill_state<T, p, q>(state); }
    template <class V>
    [[gnu::always_inline]] static void run(const V* in, V* out, const T* state) {
        prime_factor_dct2<T, p, q>(in, out, state);
    }
};

}  // namespace velta
