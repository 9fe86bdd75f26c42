#include "fft/mixed_radix.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "fft/butterflies.hpp"
#include "fft/dispatch.hpp"
#include "fft/pass.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {
namespace {

// A large prime factor: each leg group is gathered into `work` and handed to
// the inner transform. Kept out of run_passes, whose every call would
// otherwise set up the registers and stack this loop nest needs.
template <class T>
[[gnu::noinline]] void planned_pass(const ForwardTransform<T>& inner, const Pass<T>& pass, Complex<T>* work) {
    const std::size_t p = inner.length();
    const std::size_t ido = pass.ido;
    Complex<T>* inner_scratch = work + p;
    const std::size_t out_stride = ido * pass.l1;
    for (std::size_t k = 0; k < pass.l1; ++k) {
        const Complex<T>* in = pass.cc + k * p * ido;
        Complex<T>* out = pass.ch + k * ido;
        for (std::size_t i = 0; i < ido; ++i) {
            for (std::size_t j = 0; j < p; ++j) work[j] = in[i + ido * j];
            inner.run(work, inner_scratch);
            out[i] = work[0];
            if (ido == 1) {
                for (std::size_t j = 1; j < p; ++j) out[out_stride * j] = work[j];
            } else {
                for (std::size_t j = 1; j < p; ++j) {
                    out[i + out_stride * j] = work[j] * twiddle_at(pass.tw, twiddle_index<T>(p, j, i));
                }
            }
        }
    }
}

template <class T, std::size_t P>
OddRadix<T, P> odd_radix(const typename MixedRadixFft<T>::Stage& stage) {
    OddRadix<T, P> butterfly;
    if constexpr (OddRadix<T, P>::holds_constants) {
        // As many as the butterfly holds, known here: copied inline, not by a call of memmove.
        std::copy_n(stage.cosines.data(), butterfly.cosines.size(), butterfly.cosines.begin());
        std::copy_n(stage.sines.data(), butterfly.sines.size(), butterfly.sines.begin());
    } else {
        butterfly.cosines = stage.cosines.data();
        butterfly.sines = stage.sines.data();
        butterfly.coefficient_pairs = stage.coefficient_pairs.data();
    }
    return butterfly;
}

template <class T>
using Stage = typename MixedRadixFft<T>::Stage;

// All passes of one transform: the first reads `input`, each writes where the
// one before did not, and the last writes `output`. With an odd number of
// passes the first one writes `output`; when that is `input` too (in place),
// it can: the first pass (l1 = 1) writes every butterfly's results to the very
// positions it read them from.
template <class T>
void run_passes(const Stage<T>* stages, std::size_t count, std::size_t n, const Complex<T>* input,
                Complex<T>* output, Complex<T>* scratch, bool wide) {
    const Complex<T>* from = input;
    Complex<T>* to = count % 2 == 1 ? output : scratch;
    Complex<T>* work = scratch + n;
    for (const Stage<T>& stage : std::span(stages, count)) {
        const Pass<T> pass{stage.ido, stage.l1, from, to, stage.twiddles.data()};
        if (stage.inner) {
            planned_pass(*stage.inner, pass, work);
        } else {
            switch (stage.radix) {
                case 2: run_pass(Radix2{}, pass, wide); break;
                case 3: run_pass(odd_radix<T, 3>(stage), pass, wide); break;
                case 4: run_pass(Radix4{}, pass, wide); break;
                case 5: run_pass(odd_radix<T, 5>(stage), pass, wide); break;
                case 7: run_pass(odd_radix<T, 7>(stage), pass, wide); break;
                case 8: run_pass(Radix8<T>{stage.cosines[0]}, pass, wide); break;
                case 12: run_pass(Radix12<T>{odd_radix<T, 3>(stage)}, pass, wide); break;
                case 11: run_pass(odd_radix<T, 11>(stage), pass, wide); break;
                case 13: run_pass(odd_radix<T, 13>(stage), pass, wide); break;
                case 17: run_pass(odd_radix<T, 17>(stage), pass, wide); break;
                default: {
                    const GenericOddRadix<T, largest_butterfly_radix> butterfly{
                        stage.radix, stage.cosines.data(), stage.sines.data()};
                    run_pass(butterfly, pass, wide);
                }
            }
        }
        from = to;
        to = to == scratch ? output : scratch;
    }
}

}  // namespace

template <class T>
void MixedRadixFft<T>::run(Complex<T>* data, Complex<T>* scratch) const {
    run_passes(stages_.data(), stages_.size(), n_, data, data, scratch, wide_);
}

template <class T>
void MixedRadixFft<T>::run_out_of_place(const Complex<T>* input, Complex<T>* output, Complex<T>* scratch) const {
    run_passes(stages_.data(), stages_.size(), n_, input, output, scratch, wide_);
}

namespace {

// What one stage of radix p takes of the plan's tables.
struct StageSizes {
    std::size_t twiddles = 0;
    std::size_t constants = 0;  // cosines, then as many sines
    std::size_t coefficient_pairs = 0;
};

template <class T>
std::optional<StageSizes> stage_sizes(std::size_t p, std::size_t ido) {
    StageSizes sizes;
    if (ido > 1) {
        constexpr std::size_t g = twiddle_group<T>;
        const auto count = checked_mul(ido / g + 1, 2 * (p - 1) * g);
        if (!count) return std::nullopt;
        sizes.twiddles = *count;
    }
    if (p > largest_butterfly_radix) return sizes;
    if (p == 8) {
        sizes.constants = 1;
    } else if (p % 2 == 1 || p == 12) {
        const std::size_t q = p == 12 ? 3 : p;
        const std::size_t h = (q - 1) / 2;
        sizes.constants = 2 * h * h;
        if (q > largest_held_radix && q <= 17) sizes.coefficient_pairs = 2 * h * h;
    }
    return sizes;
}

// What the plan of n with these factors builds of its own: its tables' sizes,
// those in bytes, and its own claim, which holds besides them the roots of n
// (a temporary) and the scratch's own n values, n + p beside the largest
// prime stage p planned inside.
template <class T>
struct OwnParts {
    StageSizes sizes;
    std::size_t table_bytes;
    std::size_t claim_bytes;
};

template <class T>
std::optional<OwnParts<T>> own_parts(std::size_t n, const FactorList& factors) {
    StageSizes total;
    for (std::size_t l1 = 1; std::size_t p : factors) {
        const auto sizes = stage_sizes<T>(p, n / (l1 * p));
        if (!sizes) return std::nullopt;
        const auto twiddles = checked_add(total.twiddles, sizes->twiddles);
        if (!twiddles) return std::nullopt;
        total = {*twiddles, total.constants + sizes->constants, total.coefficient_pairs + sizes->coefficient_pairs};
        l1 *= p;
    }
    const std::size_t largest = *std::max_element(factors.begin(), factors.end());
    const std::size_t scratch_own = n + (largest > largest_butterfly_radix ? largest : 0);
    const auto complex_values = checked_add(n + total.coefficient_pairs, total.twiddles);
    const auto complex_bytes = complex_values ? checked_mul(*complex_values, sizeof(Complex<T>)) : std::nullopt;
    const auto table_bytes = complex_bytes ? checked_add(*complex_bytes, total.constants * sizeof(T)) : std::nullopt;
    const auto claim_bytes = table_bytes ? checked_add(*table_bytes, scratch_own * sizeof(Complex<T>)) : std::nullopt;
    if (!claim_bytes) return std::nullopt;
    return OwnParts<T>{total, *table_bytes, *claim_bytes};
}

// The claimed bytes of the transforms of the prime stages, planned after the
// tables are built.
template <class T>
std::size_t prime_stages_claimed_bytes(const FactorList& factors) {
    std::size_t bytes = 0;
    for (std::size_t p : factors)
        if (p > largest_butterfly_radix) bytes = saturating_add(bytes, claimed_bytes<T>(p, p));
    return bytes;
}

}  // namespace

template <class T>
std::size_t MixedRadixFft<T>::claimed_bytes(std::size_t n, const FactorList& factors) {
    const auto own = own_parts<T>(n, factors);
    if (!own) return unformable_bytes;
    return claim_cost(saturating_add(own->claim_bytes, prime_stages_claimed_bytes<T>(factors)));
}

template <class T>
std::expected<TransformPointer<T>, EngineError> MixedRadixFft<T>::create(std::size_t n,
                                                                        const FactorList& factors) {
    const auto own = own_parts<T>(n, factors);
    if (!own) return std::unexpected(EngineError::too_big(n));
    const StageSizes total = own->sizes;
    // Its own parts and the prime stages' transforms, claimed before the
    // tables are built (see room.hpp); each stage's claim is passed on to it.
    const std::size_t stages_bytes = prime_stages_claimed_bytes<T>(factors);
    RoomClaim room(saturating_add(own->claim_bytes, stages_bytes));
    if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));

    // All twiddles are e^(-2 pi i r/n) with r < n; one table serves every stage.
    auto roots = allocate_table<Complex<T>>(n);
    if (!roots) return std::unexpected(std::move(roots.error()));
    fill_roots_of_unity<T>(n, *roots);
    const Complex<T>* root_table = roots->data();

    Tables tables;
    auto twiddle_table = allocate_table<Complex<T>>(total.twiddles);
    if (!twiddle_table) return std::unexpected(std::move(twiddle_table.error()));
    tables.twiddles = std::move(*twiddle_table);
    auto constant_table = allocate_table<T>(total.constants);
    if (!constant_table) return std::unexpected(std::move(constant_table.error()));
    tables.constants = std::move(*constant_table);
    auto pair_table = allocate_table<Complex<T>>(total.coefficient_pairs);
    if (!pair_table) return std::unexpected(std::move(pair_table.error()));
    tables.coefficient_pairs = std::move(*pair_table);
    room.built(own->table_bytes);
    room.pass_on(stages_bytes);

    std::size_t scratch_length = n;
    std::vector<Stage> stages;
    stages.reserve(factors.size());
    Complex<T>* twiddles = tables.twiddles.data();
    T* constants = tables.constants.data();
    Complex<T>* coefficient_pairs = tables.coefficient_pairs.data();
    std::size_t l1 = 1;
    for (std::size_t p : factors) {
        Stage stage{p, l1, n / (l1 * p), {}, {}, {}, {}, {}};
        const StageSizes sizes = *stage_sizes<T>(p, stage.ido);
        if (stage.ido > 1) {
            constexpr std::size_t g = twiddle_group<T>;
            // Group by group as twiddle_index lays them out, each row of g
            // positions i from the roots j l1 i, a step of j l1 apart.
            for (std::size_t first = 0; first < stage.ido; first += g) {
                const std::size_t width = std::min(g, stage.ido - first);
                for (std::size_t j = 1; j < p; ++j) {
                    Complex<T>* real_pairs = twiddles + twiddle_index<T>(p, j, first);
                    Complex<T>* signed_imaginary = real_pairs + g;
                    const std::size_t step = j * l1;
                    for (std::size_t k = 0, r = step * first; k < width; ++k, r += step) {
                        const Complex<T> w = root_table[r];
                        real_pairs[k] = {w.re, w.re};
                        signed_imaginary[k] = {-w.im, w.im};
                    }
                }
            }
            stage.twiddles = {twiddles, sizes.twiddles};
            twiddles += sizes.twiddles;
        }
        if (p > largest_butterfly_radix) {
            auto inner = plan_forward<T>(p);
            if (!inner) return std::unexpected(std::move(inner.error()));
            const auto needed = checked_add(p, (*inner)->scratch_length());
            const auto total_scratch = needed ? checked_add(n, *needed) : std::nullopt;
            if (!total_scratch) return std::unexpected(EngineError::too_big(n));
            scratch_length = std::max(scratch_length, *total_scratch);
            stage.inner = std::move(*inner);
        } else if (p == 8) {
            constants[0] = root_table[n / 8].re;
            stage.cosines = {constants, 1};
        } else if (p % 2 == 1 || p == 12) {
            // e^(-2 pi i jm/q) is the root (jm mod q) n/q of n; radix 12 holds
            // those of its radix 3. jm mod q steps by j along a row, without
            // a division per entry.
            const std::size_t q = p == 12 ? 3 : p;
            const std::size_t h = (q - 1) / 2;
            const std::size_t spacing = n / q;
            T* cosines = constants;
            T* sines = constants + h * h;
            for (std::size_t j = 1; j <= h; ++j)
                for (std::size_t m = 1, jm = j; m <= h; ++m, jm = jm + j < q ? jm + j : jm + j - q) {
                    const Complex<T> root = root_table[jm * spacing];
                    cosines[(j - 1) * h + m - 1] = root.re;
                    sines[(j - 1) * h + m - 1] = -root.im;
                }
            stage.cosines = {cosines, h * h};
            stage.sines = {sines, h * h};
            if (sizes.coefficient_pairs > 0) {
                for (std::size_t k = 0; k < h * h; ++k) {
                    coefficient_pairs[2 * k] = {cosines[k], cosines[k]};
                    coefficient_pairs[2 * k + 1] = {sines[k], sines[k]};
                }
                stage.coefficient_pairs = {coefficient_pairs, sizes.coefficient_pairs};
            }
        }
        constants += sizes.constants;
        coefficient_pairs += sizes.coefficient_pairs;
        stages.push_back(std::move(stage));
        l1 *= p;
    }
    try {
        return std::make_shared<const MixedRadixFft>(n, std::move(stages), std::move(tables), scratch_length,
                                                     wide_copy_enabled());
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(MixedRadixFft)));
    }
}

template class MixedRadixFft<float>;
template class MixedRadixFft<double>;

}  // namespace velta::fft
