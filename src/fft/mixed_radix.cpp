// The 32-byte vectors of the wide passes never cross a call: everything that
// takes them is inlined, so the ABI note about passing them without AVX does
// not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/mixed_radix.hpp"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "fft/butterflies.hpp"
#include "fft/dispatch.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "util.hpp"

namespace velta::fft {
namespace {

// The twiddles of a stage come in groups of G = wide_lanes positions i; a
// group holds, for j = 1 ... p-1 in turn, the G twiddles of those positions.
// A pass reads them in one stream, whatever its lane count.
template <class T>
constexpr std::size_t twiddle_group = wide_lanes<T>;

template <class T>
std::size_t twiddle_index(std::size_t p, std::size_t j, std::size_t i) {
    constexpr std::size_t g = twiddle_group<T>;
    return (i / g) * (p - 1) * g + (j - 1) * g + i % g;
}

// The input of a pass is cc[i + ido (j + p k)] and its output ch[i + ido (k + l1 j)]
// for leg j < p, block k < l1 and position i < ido; legs j >= 1 of the output
// are turned by the twiddles (j, i) of the stage (see twiddle_index). The last
// pass (ido = 1) needs no twiddles. L neighbouring positions (or blocks, when
// ido = 1) go through the butterfly side by side, and `Groups` such sets of L
// one after the other in each step: their values share cache lines, which are
// then read and written whole at once. Legs at strides of a power of two fall
// in one set of the cache; with 16 of them in and out a line would be gone
// before the next step came back for its other half.
template <std::size_t L, std::size_t Groups, class T, class Butterfly>
VELTA_FFT_INLINE void butterfly_pass(const Butterfly& butterfly, std::size_t ido, std::size_t l1,
                                     const Complex<T>* cc, Complex<T>* ch, const Complex<T>* tw) {
    using V = Lanes<T, L>;
    constexpr std::size_t fixed = Butterfly::radix;
    constexpr std::size_t capacity = [] {
        if constexpr (fixed != 0)
            return fixed;
        else
            return Butterfly::capacity;
    }();
    std::size_t p = fixed;
    if constexpr (fixed == 0) p = butterfly.p;
    V a[Groups][capacity];
    if (ido == 1) {
        for (std::size_t k = 0; k < l1; k += L * Groups) {
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) {
                const std::size_t block = k + g * L;
                if constexpr (L > 1 && fixed != 0 && fixed % L == 0) {
                    // The legs of L blocks are L contiguous runs: load them whole and transpose.
#pragma GCC unroll 16
                    for (std::size_t m = 0; m < p; m += L) {
                        V rows[L];
#pragma GCC unroll 4
                        for (std::size_t l = 0; l < L; ++l) rows[l] = V::load(cc + (block + l) * p + m);
                        V::transpose(rows);
#pragma GCC unroll 4
                        for (std::size_t t = 0; t < L; ++t) a[g][m + t] = rows[t];
                    }
                } else {
#pragma GCC unroll 16
                    for (std::size_t j = 0; j < p; ++j) a[g][j] = V::gather(cc + block * p + j, p);
                }
            }
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) butterfly(a[g]);
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) a[g][j].store(ch + k + g * L + l1 * j);
        }
        return;
    }
    const std::size_t out_stride = ido * l1;
    for (std::size_t k = 0; k < l1; ++k) {
        const Complex<T>* in = cc + k * p * ido;
        Complex<T>* out = ch + k * ido;
        for (std::size_t i = 0; i < ido; i += L * Groups) {
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) a[g][j] = V::load(in + i + g * L + ido * j);
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) butterfly(a[g]);
#pragma GCC unroll 2
            for (std::size_t g = 0; g < Groups; ++g) a[g][0].store(out + i + g * L);
#pragma GCC unroll 16
            for (std::size_t j = 1; j < p; ++j)
#pragma GCC unroll 2
                for (std::size_t g = 0; g < Groups; ++g) {
                    const std::size_t at = i + g * L;
                    a[g][j].times_twiddles(tw + twiddle_index<T>(p, j, at)).store(out + at + out_stride * j);
                }
        }
    }
}

// Addresses this many bytes apart fall in one set of the first-level cache
// (48 KiB of 12 ways, or 32 KiB of 8, in lines of 64 bytes).
constexpr std::size_t cache_set_period = 4096;

// Runs the pass with the widest lanes that divide its loop, the wide ones
// only where the processor has them, and two sets of them per step where
// they make up a cache line and the output legs, n/p apart, share sets.
template <class T, class Butterfly>
VELTA_FFT_INLINE void run_pass(const Butterfly& butterfly, std::size_t ido, std::size_t l1, const Complex<T>* cc,
                               Complex<T>* ch, const Complex<T>* tw, bool wide) {
    const std::size_t loop = ido == 1 ? l1 : ido;
    const bool legs_share_sets = ido * l1 * sizeof(Complex<T>) >= cache_set_period;
    if (wide && legs_share_sets && loop % (2 * wide_lanes<T>) == 0)
        butterfly_pass<wide_lanes<T>, 2>(butterfly, ido, l1, cc, ch, tw);
    else if (wide && loop % wide_lanes<T> == 0)
        butterfly_pass<wide_lanes<T>, 1>(butterfly, ido, l1, cc, ch, tw);
    else if (loop % narrow_lanes<T> == 0)
        butterfly_pass<narrow_lanes<T>, 1>(butterfly, ido, l1, cc, ch, tw);
    else
        butterfly_pass<1, 1>(butterfly, ido, l1, cc, ch, tw);
}

// A large prime factor: each leg group is gathered into `work` and handed to the inner transform.
template <class T>
void planned_pass(const ForwardTransform<T>& inner, std::size_t ido, std::size_t l1, const Complex<T>* cc,
                  Complex<T>* ch, const Complex<T>* tw, Complex<T>* work) {
    const std::size_t p = inner.length();
    Complex<T>* inner_scratch = work + p;
    const std::size_t out_stride = ido * l1;
    for (std::size_t k = 0; k < l1; ++k) {
        const Complex<T>* in = cc + k * p * ido;
        Complex<T>* out = ch + k * ido;
        for (std::size_t i = 0; i < ido; ++i) {
            for (std::size_t j = 0; j < p; ++j) work[j] = in[i + ido * j];
            inner.run(work, inner_scratch);
            out[i] = work[0];
            if (ido == 1) {
                for (std::size_t j = 1; j < p; ++j) out[out_stride * j] = work[j];
            } else {
                for (std::size_t j = 1; j < p; ++j) {
                    out[i + out_stride * j] = work[j] * tw[twiddle_index<T>(p, j, i)];
                }
            }
        }
    }
}

template <class T, std::size_t P>
OddRadix<T, P> odd_radix(const std::vector<T>& cosines, const std::vector<T>& sines) {
    OddRadix<T, P> butterfly;
    std::copy(cosines.begin(), cosines.end(), butterfly.cosines);
    std::copy(sines.begin(), sines.end(), butterfly.sines);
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
VELTA_FFT_INLINE void run_passes(const Stage<T>* stages, std::size_t count, std::size_t n, const Complex<T>* input,
                                 Complex<T>* output, Complex<T>* scratch, bool wide) {
    const Complex<T>* from = input;
    Complex<T>* to = count % 2 == 1 ? output : scratch;
    Complex<T>* work = scratch + n;
    for (const Stage<T>& stage : std::span(stages, count)) {
        const Complex<T>* tw = stage.twiddles.data();
        const std::size_t ido = stage.ido;
        const std::size_t l1 = stage.l1;
        if (stage.inner) {
            planned_pass(*stage.inner, ido, l1, from, to, tw, work);
        } else {
            switch (stage.radix) {
                case 2: run_pass(Radix2{}, ido, l1, from, to, tw, wide); break;
                case 3: run_pass(odd_radix<T, 3>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 4: run_pass(Radix4{}, ido, l1, from, to, tw, wide); break;
                case 5: run_pass(odd_radix<T, 5>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 7: run_pass(odd_radix<T, 7>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 8: run_pass(Radix8<T>{stage.cosines[0]}, ido, l1, from, to, tw, wide); break;
                case 11: run_pass(odd_radix<T, 11>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 13: run_pass(odd_radix<T, 13>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 17: run_pass(odd_radix<T, 17>(stage.cosines, stage.sines), ido, l1, from, to, tw, wide); break;
                case 16: {
                    const Radix16<T> butterfly{{stage.cosines[0], stage.cosines[1]}, stage.cosines[2]};
                    run_pass(butterfly, ido, l1, from, to, tw, wide);
                    break;
                }
                default: {
                    const GenericOddRadix<T, largest_butterfly_radix> butterfly{
                        stage.radix, stage.cosines.data(), stage.sines.data()};
                    run_pass(butterfly, ido, l1, from, to, tw, wide);
                }
            }
        }
        from = to;
        to = to == scratch ? output : scratch;
    }
}

VELTA_FFT_DISPATCH void run_all_passes(const Stage<double>* stages, std::size_t count, std::size_t n,
                                       const Complex<double>* input, Complex<double>* output,
                                       Complex<double>* scratch, bool wide) {
    run_passes(stages, count, n, input, output, scratch, wide);
}

VELTA_FFT_DISPATCH void run_all_passes(const Stage<float>* stages, std::size_t count, std::size_t n,
                                       const Complex<float>* input, Complex<float>* output, Complex<float>* scratch,
                                       bool wide) {
    run_passes(stages, count, n, input, output, scratch, wide);
}

}  // namespace

template <class T>
void MixedRadixFft<T>::run(Complex<T>* data, Complex<T>* scratch) const {
    run_all_passes(stages_.data(), stages_.size(), n_, data, data, scratch, wide_);
}

template <class T>
void MixedRadixFft<T>::run_out_of_place(const Complex<T>* input, Complex<T>* output, Complex<T>* scratch) const {
    run_all_passes(stages_.data(), stages_.size(), n_, input, output, scratch, wide_);
}

template <class T>
std::expected<TransformPointer<T>, EngineError> MixedRadixFft<T>::create(std::size_t n,
                                                                        const std::vector<std::size_t>& factors) {
    // All twiddles are e^(-2 pi i r/n) with r < n; one table serves every stage.
    auto roots = allocate_table<Complex<T>>(n);
    if (!roots) return std::unexpected(std::move(roots.error()));
    fill_roots_of_unity<T>(n, *roots);

    std::size_t scratch_length = n;
    std::vector<Stage> stages;
    stages.reserve(factors.size());
    std::size_t l1 = 1;
    for (std::size_t p : factors) {
        Stage stage{p, l1, n / (l1 * p), {}, {}, {}, {}};
        if (stage.ido > 1) {
            constexpr std::size_t g = twiddle_group<T>;
            const std::size_t groups = stage.ido / g + 1;
            const auto count = checked_mul(groups, (p - 1) * g);
            if (!count) return std::unexpected(EngineError::too_big(n));
            auto twiddles = allocate_table<Complex<T>>(*count);
            if (!twiddles) return std::unexpected(std::move(twiddles.error()));
            for (std::size_t i = 0; i < stage.ido; ++i)
                for (std::size_t j = 1; j < p; ++j) (*twiddles)[twiddle_index<T>(p, j, i)] = (*roots)[j * l1 * i];
            stage.twiddles = std::move(*twiddles);
        }
        if (p > largest_butterfly_radix) {
            auto inner = plan_forward<T>(p);
            if (!inner) return std::unexpected(std::move(inner.error()));
            const auto needed = checked_add(p, (*inner)->scratch_length());
            const auto total = needed ? checked_add(n, *needed) : std::nullopt;
            if (!total) return std::unexpected(EngineError::too_big(n));
            scratch_length = std::max(scratch_length, *total);
            stage.inner = std::move(*inner);
        } else if (p == 8) {
            stage.cosines = {(*roots)[n / 8].re};
        } else if (p == 16) {
            const Complex<T> root16 = (*roots)[n / 16];
            stage.cosines = {root16.re, root16.im, (*roots)[n / 8].re};
        } else if (p % 2 == 1) {
            // e^(-2 pi i jm/p) is the root (jm mod p) n/p of n.
            const std::size_t h = (p - 1) / 2;
            stage.cosines.resize(h * h);
            stage.sines.resize(h * h);
            for (std::size_t j = 1; j <= h; ++j)
                for (std::size_t m = 1; m <= h; ++m) {
                    const Complex<T> root = (*roots)[(j * m % p) * (n / p)];
                    stage.cosines[(j - 1) * h + m - 1] = root.re;
                    stage.sines[(j - 1) * h + m - 1] = -root.im;
                }
        }
        stages.push_back(std::move(stage));
        l1 *= p;
    }
    try {
        return std::make_unique<const MixedRadixFft>(n, std::move(stages), scratch_length,
                                                     processor_has_wide_vectors());
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(MixedRadixFft)));
    }
}

template class MixedRadixFft<float>;
template class MixedRadixFft<double>;

}  // namespace velta::fft
