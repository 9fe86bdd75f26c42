#include "fft/mixed_radix.hpp"

#include <algorithm>
#include <new>
#include <utility>

#include "fft/butterflies.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "util.hpp"

namespace velta::fft {
namespace {

// The input of a pass is cc[i + ido (j + p k)] and its output ch[i + ido (k + l1 j)]
// for leg j < p, block k < l1 and position i < ido; legs j >= 1 of the output
// are turned by the twiddles tw[i (p - 1) + j - 1]. The last pass (ido = 1)
// needs no twiddles.
template <class T, class Butterfly>
void butterfly_pass(const Butterfly butterfly, std::size_t ido, std::size_t l1, const Complex<T>* cc,
                    Complex<T>* ch, const Complex<T>* tw) {
    constexpr std::size_t p = Butterfly::radix;
    if (ido == 1) {
        for (std::size_t k = 0; k < l1; ++k) {
            Complex<T> a[p];
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j) a[j] = cc[k * p + j];
            butterfly(a);
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j) ch[k + l1 * j] = a[j];
        }
        return;
    }
    const std::size_t out_stride = ido * l1;
    for (std::size_t k = 0; k < l1; ++k) {
        const Complex<T>* in = cc + k * p * ido;
        Complex<T>* out = ch + k * ido;
        for (std::size_t i = 0; i < ido; ++i) {
            Complex<T> a[p];
#pragma GCC unroll 16
            for (std::size_t j = 0; j < p; ++j) a[j] = in[i + ido * j];
            butterfly(a);
            const Complex<T>* w = tw + i * (p - 1);
            out[i] = a[0];
#pragma GCC unroll 16
            for (std::size_t j = 1; j < p; ++j) out[i + out_stride * j] = a[j] * w[j - 1];
        }
    }
}

// A radix known only at run time: odd primes up to largest_butterfly_radix.
template <class T>
void generic_odd_pass(std::size_t p, const T* cosines, const T* sines, std::size_t ido, std::size_t l1,
                      const Complex<T>* cc, Complex<T>* ch, const Complex<T>* tw) {
    Complex<T> a[largest_butterfly_radix];
    Complex<T> sums[largest_butterfly_radix / 2 + 1];
    Complex<T> differences[largest_butterfly_radix / 2 + 1];
    const std::size_t out_stride = ido * l1;
    for (std::size_t k = 0; k < l1; ++k) {
        const Complex<T>* in = cc + k * p * ido;
        Complex<T>* out = ch + k * ido;
        for (std::size_t i = 0; i < ido; ++i) {
            for (std::size_t j = 0; j < p; ++j) a[j] = in[i + ido * j];
            odd_radix_butterfly(p, cosines, sines, a, sums, differences);
            out[i] = a[0];
            if (ido == 1) {
                for (std::size_t j = 1; j < p; ++j) out[out_stride * j] = a[j];
            } else {
                const Complex<T>* w = tw + i * (p - 1);
                for (std::size_t j = 1; j < p; ++j) out[i + out_stride * j] = a[j] * w[j - 1];
            }
        }
    }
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
                const Complex<T>* w = tw + i * (p - 1);
                for (std::size_t j = 1; j < p; ++j) out[i + out_stride * j] = work[j] * w[j - 1];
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

}  // namespace

template <class T>
void MixedRadixFft<T>::run(Complex<T>* data, Complex<T>* scratch) const {
    Complex<T>* from = data;
    Complex<T>* to = scratch;
    Complex<T>* work = scratch + n_;
    for (const Stage& stage : stages_) {
        const Complex<T>* tw = stage.twiddles.data();
        const std::size_t ido = stage.ido;
        const std::size_t l1 = stage.l1;
        if (stage.inner) {
            planned_pass(*stage.inner, ido, l1, from, to, tw, work);
        } else {
            switch (stage.radix) {
                case 2: butterfly_pass(Radix2<T>{}, ido, l1, from, to, tw); break;
                case 3: butterfly_pass(odd_radix<T, 3>(stage.cosines, stage.sines), ido, l1, from, to, tw); break;
                case 4: butterfly_pass(Radix4<T>{}, ido, l1, from, to, tw); break;
                case 5: butterfly_pass(odd_radix<T, 5>(stage.cosines, stage.sines), ido, l1, from, to, tw); break;
                case 7: butterfly_pass(odd_radix<T, 7>(stage.cosines, stage.sines), ido, l1, from, to, tw); break;
                case 8: butterfly_pass(Radix8<T>{stage.cosines[0]}, ido, l1, from, to, tw); break;
                default:
                    generic_odd_pass(stage.radix, stage.cosines.data(), stage.sines.data(), ido, l1, from, to, tw);
            }
        }
        std::swap(from, to);
    }
    if (from != data) std::copy(from, from + n_, data);
}

template <class T>
std::expected<TransformPointer<T>, EngineError> MixedRadixFft<T>::create(std::size_t n,
                                                                        const std::vector<std::size_t>& factors) {
    // All twiddles are e^(-2 pi i r/n) with r < n; one table serves every stage.
    auto roots = allocate_table<Complex<T>>(n);
    if (!roots) return std::unexpected(std::move(roots.error()));
    for (std::size_t r = 0; 2 * r <= n; ++r) {
        (*roots)[r] = root_of_unity<T>(r, n);
        if (r != 0) (*roots)[n - r] = (*roots)[r].conj();
    }

    std::size_t scratch_length = n;
    std::vector<Stage> stages;
    stages.reserve(factors.size());
    std::size_t l1 = 1;
    for (std::size_t p : factors) {
        Stage stage{p, l1, n / (l1 * p), {}, {}, {}, {}};
        if (stage.ido > 1) {
            auto twiddles = allocate_table<Complex<T>>((p - 1) * stage.ido);
            if (!twiddles) return std::unexpected(std::move(twiddles.error()));
            for (std::size_t i = 0; i < stage.ido; ++i)
                for (std::size_t j = 1; j < p; ++j) (*twiddles)[i * (p - 1) + j - 1] = (*roots)[j * l1 * i];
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
            stage.cosines = {root_of_unity<T>(1, 8).re};
        } else if (p % 2 == 1) {
            const std::size_t h = (p - 1) / 2;
            stage.cosines.resize(h * h);
            stage.sines.resize(h * h);
            for (std::size_t j = 1; j <= h; ++j)
                for (std::size_t m = 1; m <= h; ++m) {
                    const Complex<T> root = root_of_unity<T>(j * m, p);
                    stage.cosines[(j - 1) * h + m - 1] = root.re;
                    stage.sines[(j - 1) * h + m - 1] = -root.im;
                }
        }
        stages.push_back(std::move(stage));
        l1 *= p;
    }
    try {
        return std::make_unique<const MixedRadixFft>(n, std::move(stages), scratch_length);
    } catch (const std::bad_alloc&) {
        return std::unexpected(EngineError::allocation(sizeof(MixedRadixFft)));
    }
}

template class MixedRadixFft<float>;
template class MixedRadixFft<double>;

}  // namespace velta::fft
