// Radix-3 DCT-II kernels 27, 81 and 243 (radix3_step.hpp): 27 over three
// inline 9-point evaluations, 81 over three inline 27-point computations, 243
// a stage over the shared 81-point kernel.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

#include "executor.hpp"
#include "kernel_cache.hpp"
#include "kernels/fixed_kernel.hpp"
#include "kernels/odd_dct2_network.hpp"
#include "kernels/radix3_step.hpp"

namespace velta {

// The radix-3 twiddle rows of length `n` (n/3 rows of radix3::row_width values).
// Double: sincospi at the doubles nearest f/(2n) and 2f/(2n), sines times the
// double nearest sqrt(3). Single: the same with the fractions formed in single
// precision (2f as f + f) and the float nearest sqrt(3).
template <class T>
void fill_radix3_rows(std::size_t n, std::span<T> out);

// The 36 double values of the 27-point table.
void fill_dct2_kernel27_twiddles(std::span<double, 36> out);

namespace radix3 {

template <class T, class V>
inline void nine_point(const V* in, V* out) {
    folded_dct2<T, 9>(in, out);
}

template <class T, class V>
inline void twenty_seven_point(const V* in, V* out, const T* rows27) {
    step<T, 9>(in, out, rows27, nine_point<T, V>);
}

}  // namespace radix3

// Reports a scratch length of 27 and never touches a scratch.
template <class T>
class Dct2Kernel27 final : public FixedKernel<Dct2Kernel27<T>, T, 27, 27> {
public:
    Dct2Kernel27();

    std::span<const T, 36> table() const { return rows_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        radix3::twenty_seven_point(in, out, rows_.data());
    }

private:
    std::array<T, 36> rows_;
};

// Holds its own copy of the 27-point table, then the 81-point rows; reports a
// scratch length of 81 and never touches a scratch.
template <class T>
class Dct2Kernel81 final : public FixedKernel<Dct2Kernel81<T>, T, 81, 81> {
public:
    Dct2Kernel81();

    std::span<const T, 144> table() const { return rows_; }

    template <class V>
    void transform(const V* in, V* out) const {
        const T* rows27 = rows_.data();
        radix3::step<T, 27>(in, out, rows_.data() + 36, [rows27](const V* inner_in, V* inner_out) {
            radix3::twenty_seven_point(inner_in, inner_out, rows27);
        });
    }

private:
    std::array<T, 144> rows_;
};

// Folds into three 81-point blocks, transforms them with the shared 81-point
// kernel, and recombines.
template <class T>
class Dct2Kernel243 final : public FixedKernel<Dct2Kernel243<T>, T, 243> {
public:
    Dct2Kernel243();

    const std::shared_ptr<const Dct2Kernel81<T>>& inner() const { return inner_; }
    std::span<const T, 324> table() const { return rows_; }

    // One block (V = T) or several side by side (V a vector of T).
    template <class V>
    void transform(const V* in, V* out) const {
        V work[243];
        V* u = work;
        V* p = u + 81;
        V* q = p + 81;
        radix3::fold<T, 81>(in, rows_.data(), u, p, q);
        if constexpr (std::is_same_v<V, T>) {
            inner_->transform_strided(work, 3, 81, nullptr);
        } else {
            for (V* block : {u, p, q}) inner_->network(block, block);
        }
        radix3::recombine<T, 81>(u, p, q, out);
    }

private:
    std::shared_ptr<const Dct2Kernel81<T>> inner_;
    std::array<T, 324> rows_;
};

// Every instantiation, written once: the header declares them extern, the source defines them.
#define VELTA_RADIX3_DCT2_KERNELS(prefix, T)                             \
    prefix template void fill_radix3_rows<T>(std::size_t, std::span<T>); \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel27<T>)                      \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel81<T>)                      \
    VELTA_CACHED_KERNEL(prefix, T, Dct2Kernel243<T>)
VELTA_RADIX3_DCT2_KERNELS(extern, float)
VELTA_RADIX3_DCT2_KERNELS(extern, double)

}  // namespace velta
