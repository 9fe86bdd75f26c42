#include "fft/roots.hpp"

#include <algorithm>

#include "fft/plan_sharing.hpp"
#include "memory.hpp"
#include "trig_table.hpp"

namespace velta::fft {

namespace {

// The roots up to r = d/8, d/4 (rounded down) or d/2 of the first `size`,
// each a call's worth of exact fractions; the others follow by symmetry.
std::size_t evaluated_count(std::uint64_t d, std::size_t size) {
    const std::uint64_t evaluated_to = d % 8 == 0 ? d / 8 : d % 2 == 0 ? d / 4 : d / 2;
    return std::min<std::size_t>(size, evaluated_to + 1);
}

template <class T>
void fill(std::uint64_t d, std::span<Complex<T>> out, bool offer) {
    const std::size_t size = out.size();
    const std::size_t evaluated = evaluated_count(d, size);
    // w(r) = cos(pi x) - i sin(pi x) at x = 2r/d.
    if (const PlanSharing::RootRun shared = PlanSharing::find_roots(d, evaluated); shared.values != nullptr) {
        for (std::size_t r = 0; r < evaluated; ++r) {
            const Complex<double> w = shared.values[r * shared.stride];
            out[r] = {static_cast<T>(w.re), static_cast<T>(w.im)};
        }
    } else {
        // Empty where nothing is offered or no memory is to be had.
        Table<Complex<double>> kept;
        if (offer) kept = PlanSharing::room_for_roots(evaluated);
        // Plain pointers held by the store: through the containers, every
        // store made the next entry read their storage again.
        Complex<T>* const values = out.data();
        Complex<double>* const kept_values = kept.empty() ? nullptr : kept.data();
        sincospi_table<double>(evaluated, {.step = 2, .offset = 0, .denominator = d},
                               [values, kept_values](std::size_t r, SinCos<double> value) {
                                   const Complex<double> w{value.cos, -value.sin};
                                   if (kept_values != nullptr) kept_values[r] = w;
                                   values[r] = {static_cast<T>(w.re), static_cast<T>(w.im)};
                               });
        PlanSharing::keep_roots(d, std::move(kept));
    }
    std::size_t r = evaluated;
    if (d % 8 == 0) {
        const std::size_t quarter = std::min<std::size_t>(size, d / 4 + 1);
        for (; r < quarter; ++r) out[r] = {-out[d / 4 - r].im, -out[d / 4 - r].re};
    }
    if (d % 2 == 0) {
        const std::size_t half = std::min<std::size_t>(size, d / 2 + 1);
        for (; r < half; ++r) out[r] = {-out[d / 2 - r].re, out[d / 2 - r].im};
    }
    for (; r < size; ++r) out[r] = out[d - r].conj();
}

}  // namespace

template <class T>
void fill_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out) {
    fill(d, out, false);
}

template <class T>
void fill_and_offer_roots_of_unity(std::uint64_t d, std::span<Complex<T>> out) {
    fill(d, out, true);
}

std::size_t offered_roots_bytes(std::uint64_t d, std::size_t count) {
    return evaluated_count(d, count) * sizeof(Complex<double>);
}

template void fill_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
template void fill_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);
template void fill_and_offer_roots_of_unity<float>(std::uint64_t, std::span<Complex<float>>);
template void fill_and_offer_roots_of_unity<double>(std::uint64_t, std::span<Complex<double>>);

}  // namespace velta::fft
