// The vectors of the wide copy never cross a call: everything that takes them
// is inlined, so the ABI note about them without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/odd_real_fft.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "fft/dispatch.hpp"
#include "fft/factors.hpp"
#include "fft/lanes.hpp"
#include "fft/mixed_radix.hpp"
#include "fft/butterflies.hpp"
#include "fft/roots.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {
namespace {

// X is T, or a vector of T holding that many neighbouring positions.
template <class X, class T>
VELTA_FFT_INLINE X load_reals(const T* source) {
    X x;
    std::memcpy(&x, source, sizeof x);
    return x;
}

// The complex values (re[l], im[l]) stored one after the other.
template <class T, class X>
VELTA_FFT_INLINE void store_complex(X re, X im, Complex<T>* destination) {
    if constexpr (std::is_same_v<X, T>) {
        *destination = {re, im};
    } else {
        constexpr std::size_t count = sizeof(X) / sizeof(T);
        X first;
        X second;
        if constexpr (count == 2) {
            first = __builtin_shufflevector(re, im, 0, 2);
            second = __builtin_shufflevector(re, im, 1, 3);
        } else if constexpr (count == 4) {
            first = __builtin_shufflevector(re, im, 0, 4, 1, 5);
            second = __builtin_shufflevector(re, im, 2, 6, 3, 7);
        } else {
            static_assert(count == 8);
            first = __builtin_shufflevector(re, im, 0, 8, 1, 9, 2, 10, 3, 11);
            second = __builtin_shufflevector(re, im, 4, 12, 5, 13, 6, 14, 7, 15);
        }
        std::memcpy(destination, &first, sizeof first);
        std::memcpy(destination + count / 2, &second, sizeof second);
    }
}

// The radix of the real pass with its cosines and sines: for P = 3, 5 or 7,
// fixed at compile time, held by value, which keeps them in registers through
// the pass; for P = 0 the split's p at run time, pointing at its tables.
template <class T, std::size_t P>
struct RealRadix {
    static constexpr std::size_t half = P > 0 ? (P - 1) / 2 : 0;
    using Table = std::conditional_t<P == 0, const T*, std::array<T, half * half>>;
    std::size_t p;
    std::size_t m;
    Table cosines;
    Table sines;
    const T* twiddle_re;
    const T* twiddle_im;

    explicit RealRadix(const typename OddRealFft<T>::Split& split)
        : p(split.p), m(split.m), twiddle_re(split.twiddle_re.data()), twiddle_im(split.twiddle_im.data()) {
        if constexpr (P == 0) {
            cosines = split.cosines.data();
            sines = split.sines.data();
        } else {
            std::copy_n(split.cosines.begin(), half * half, cosines.begin());
            std::copy_n(split.sines.begin(), half * half, sines.begin());
        }
    }
};

// The first pass at positions i ... (of X's width): leg 0 into `real_leg`,
// legs 1 ... h into `legs` (m values each). With s_j = a_j + a_(p-j) and
// d_j = a_j - a_(p-j), sum_j a_j e^(-2 pi i jr/p) = t - i u for
// t = a_0 + sum_j s_j cos(2 pi jr/p) and u = sum_j d_j sin(2 pi jr/p).
// A fixed radix forms each s_j and d_j once; at run time they are formed
// again for every r, with the same roundings.
template <class X, class T, std::size_t P>
VELTA_FFT_INLINE void first_pass_at(const RealRadix<T, P>& radix, const T* x, T* real_leg, Complex<T>* legs,
                                    std::size_t i) {
    const std::size_t p = P > 0 ? P : radix.p;
    const std::size_t m = radix.m;
    const std::size_t h = (p - 1) / 2;
    const X a0 = load_reals<X>(x + i);
    auto leg_of_r = [&](std::size_t r, X t, X u) {
        // (t - i u)(w.re + i w.im)
        const X w_re = load_reals<X>(radix.twiddle_re + (r - 1) * m + i);
        const X w_im = load_reals<X>(radix.twiddle_im + (r - 1) * m + i);
        store_complex<T>(t * w_re + u * w_im, t * w_im - u * w_re, legs + (r - 1) * m + i);
    };
    if constexpr (P > 0) {
        constexpr std::size_t half = RealRadix<T, P>::half;
        X sums[half + 1];
        X differences[half + 1];
        X total = a0;
#pragma GCC unroll 4
        for (std::size_t j = 1; j <= half; ++j) {
            const X a = load_reals<X>(x + i + m * j);
            const X b = load_reals<X>(x + i + m * (P - j));
            sums[j] = a + b;
            differences[j] = a - b;
            total = total + sums[j];
        }
        std::memcpy(real_leg + i, &total, sizeof total);
#pragma GCC unroll 4
        for (std::size_t r = 1; r <= half; ++r) {
            X t = a0 + sums[1] * radix.cosines[(r - 1) * half];
            X u = differences[1] * radix.sines[(r - 1) * half];
#pragma GCC unroll 4
            for (std::size_t j = 2; j <= half; ++j) {
                t = t + sums[j] * radix.cosines[(r - 1) * half + j - 1];
                u = u + differences[j] * radix.sines[(r - 1) * half + j - 1];
            }
            leg_of_r(r, t, u);
        }
    } else {
        X total = a0;
        for (std::size_t j = 1; j <= h; ++j)
            total = total + (load_reals<X>(x + i + m * j) + load_reals<X>(x + i + m * (p - j)));
        std::memcpy(real_leg + i, &total, sizeof total);
        for (std::size_t r = 1; r <= h; ++r) {
            const T* cosines = radix.cosines + (r - 1) * h;
            const T* sines = radix.sines + (r - 1) * h;
            X a = load_reals<X>(x + i + m);
            X b = load_reals<X>(x + i + m * (p - 1));
            X t = a0 + (a + b) * cosines[0];
            X u = (a - b) * sines[0];
            for (std::size_t j = 2; j <= h; ++j) {
                a = load_reals<X>(x + i + m * j);
                b = load_reals<X>(x + i + m * (p - j));
                t = t + (a + b) * cosines[j - 1];
                u = u + (a - b) * sines[j - 1];
            }
            leg_of_r(r, t, u);
        }
    }
}

// The whole real pass in vectors of the copy's width, the rest in single values.
template <class Vector, std::size_t P, class T>
VELTA_FFT_INLINE void real_pass(const typename OddRealFft<T>::Split& split, const T* x, T* real_leg,
                                Complex<T>* legs) {
    // A copy of the pass's own: no store of the pass can reach it.
    const RealRadix<T, P> radix(split);
    constexpr std::size_t width = sizeof(Vector) / sizeof(T);
    std::size_t i = 0;
    for (; i + width <= radix.m; i += width) first_pass_at<Vector>(radix, x, real_leg, legs, i);
    for (; i < radix.m; ++i) first_pass_at<T>(radix, x, real_leg, legs, i);
}

// Pairs of columns a block of the transformed first pass takes at once, at
// most half of the m columns: rows of 16 samples read whole, where pairs one
// by one read p cache lines (and as many pages) for 2 samples of each (DCT-II
// of 2999 x 3001: 53.4 -> 38.9 ns a sample in double, 33.4 -> 22.7 in single;
// 1009 x 1013: 34.8 -> 21.8 and 17.8 -> 10.9; 4 pairs gained less, 16 no more).
std::size_t pairs_in_block(std::size_t m) {
    return std::min<std::size_t>(8, (m + 1) / 2);
}

// The first pass by the complex DFT of p: columns i and i+1 as the real and
// imaginary parts of one sequence, whose DFT Z holds both columns' sums,
// (Z[r] + conj Z[p-r]) / 2 and (Z[r] - conj Z[p-r]) / 2i; an odd last column
// with zeros. A block of pairs at a time, so that each row of x is read in
// runs and each leg written in runs. `work` holds pairs_in_block(m) p values
// and the transform's scratch.
template <class T>
void transformed_pass(const typename OddRealFft<T>::Split& split, const T* x, T* real_leg, Complex<T>* legs,
                      Complex<T>* work) {
    const std::size_t p = split.p;
    const std::size_t m = split.m;
    const std::size_t h = (p - 1) / 2;
    const std::size_t block = pairs_in_block(m);
    Complex<T>* column_scratch = work + block * p;
    for (std::size_t first = 0; first < m; first += 2 * block) {
        const std::size_t count = std::min(2 * block, m - first);
        const std::size_t pairs = (count + 1) / 2;
        for (std::size_t j = 0; j < p; ++j) {
            const T* row = x + first + m * j;
            for (std::size_t c = 0; c + 1 < count; c += 2) work[c / 2 * p + j] = {row[c], row[c + 1]};
            if (count % 2 == 1) work[count / 2 * p + j] = {row[count - 1], T(0)};
        }
        for (std::size_t pair = 0; pair < pairs; ++pair) split.columns->run(work + pair * p, column_scratch);
        for (std::size_t c = 0; c < count; ++c) {
            const Complex<T> sum = work[c / 2 * p];
            real_leg[first + c] = c % 2 == 0 ? sum.re : sum.im;
        }
        for (std::size_t r = 1; r <= h; ++r) {
            const std::size_t at = (r - 1) * m + first;
            for (std::size_t c = 0; c < count; c += 2) {
                const Complex<T>* z = work + c / 2 * p;
                const Complex<T> a = z[r];
                const Complex<T> b = z[p - r].conj();
                const Complex<T> difference = a - b;
                legs[at + c] = (a + b) * T(0.5) * Complex<T>{split.twiddle_re[at + c], split.twiddle_im[at + c]};
                if (c + 1 < count)
                    legs[at + c + 1] = Complex<T>{difference.im * T(0.5), -difference.re * T(0.5)} *
                                       Complex<T>{split.twiddle_re[at + c + 1], split.twiddle_im[at + c + 1]};
            }
        }
    }
}

// cos and sin of 2 pi jr/p at [(j-1) row + r-1] for j, r = 1 ... (p-1)/2, the
// rest of each row 0: the products jr mod p index one table of the p-th roots.
template <class T>
std::expected<void, EngineError> fill_cosines_and_sines(std::size_t p, std::size_t row, Table<T>& cosines,
                                                        Table<T>& sines) {
    const std::size_t h = (p - 1) / 2;
    for (Table<T>* table : {&cosines, &sines}) {
        auto allocated = allocate_table<T>(h * row);
        if (!allocated) return std::unexpected(std::move(allocated.error()));
        *table = std::move(*allocated);
    }
    auto roots = allocate_table<Complex<T>>(p);
    if (!roots) return std::unexpected(std::move(roots.error()));
    fill_roots_of_unity<T>(p, *roots);
    // The tables are symmetric in j and r: each entry from the diagonal on
    // goes to [j][r] and [r][j]. jr mod p steps by j along a row and j^2 mod p
    // by 2j + 1 down the diagonal: no division per entry, which took a
    // quarter of a DST-V of 64's planning.
    const Complex<T>* root_table = roots->data();
    T* cosine = cosines.data();
    T* sine = sines.data();
    for (std::size_t j = 1, square = 1; j <= h; square = (square + 2 * j + 1) % p, ++j) {
        // [j][r] along the row and [r][j] down the column, from r = j on.
        std::size_t along = (j - 1) * row + j - 1;
        std::size_t down = along;
        for (std::size_t r = j, jr = square; r <= h; ++r, ++along, down += row) {
            const Complex<T> root = root_table[jr];
            cosine[along] = root.re;
            sine[along] = -root.im;
            cosine[down] = root.re;
            sine[down] = -root.im;
            jr += j;
            if (jr >= p) jr -= p;
        }
        std::fill(cosine + (j - 1) * row + h, cosine + j * row, T(0));
        std::fill(sine + (j - 1) * row + h, sine + j * row, T(0));
    }
    return {};
}

// A prime m under Rader's transform, which gives every bin at the cost of
// half of them: leg 0 runs the legs' transform rather than a second plan of
// it, unless its pairs are summed directly, which costs less at run time.
template <class T>
bool leg_zero_shares_legs(std::size_t m) {
    return m > largest_direct_real_prime<T> && planned_by_rader(m);
}

// The claims of a split's inner transforms planned after the legs': leg 0's
// and, for a transformed first pass, the complex DFT of p.
struct LaterParts {
    std::size_t rest;
    std::size_t columns;
};

template <class T>
LaterParts later_parts(std::size_t p, std::size_t m, OddRealRoute::Kind kind) {
    return {leg_zero_shares_legs<T>(m) ? 0 : OddRealFft<T>::claimed_bytes(m),
            kind == OddRealRoute::Kind::transformed_split ? fft::claimed_bytes<T>(p, p) : 0};
}

}  // namespace

template <class T>
std::size_t OddRealFft<T>::claimed_bytes(std::size_t n) {
    const auto bytes = checked_mul(n, sizeof(Complex<T>));
    if (!bytes || !checked_mul(*bytes, 2)) return unformable_bytes;
    const OddRealRoute route = odd_real_route<T>(n);
    if (route.kind == OddRealRoute::Kind::direct) return 0;
    if (route.kind == OddRealRoute::Kind::whole)
        return saturating_add(claim_cost(*bytes), fft::claimed_bytes<T>(n, n / 2 + 1));
    const std::size_t m = n / route.p;
    const LaterParts later = later_parts<T>(route.p, m, route.kind);
    const std::size_t own = saturating_add(2 * *bytes, saturating_add(later.rest, later.columns));
    return saturating_add(claim_cost(own), fft::claimed_bytes<T>(m, m));
}

template <class T>
OddRealFft<T>::OddRealFft(std::size_t n, TransformPointer<T> owned, const ForwardTransform<T>* whole,
                          std::unique_ptr<Split> split, std::unique_ptr<Direct> direct, std::size_t scratch_length,
                          bool wide)
    : n_(n),
      owned_(std::move(owned)),
      whole_(whole),
      split_(std::move(split)),
      direct_(std::move(direct)),
      scratch_length_(scratch_length),
      wide_(wide) {}

template <class T>
OddRealRoute odd_real_route(std::size_t n) {
    using Kind = OddRealRoute::Kind;
    const auto factors = prime_factors(n);
    if (factors.size() == 1 && n <= largest_direct_real_prime<T>) return {Kind::direct};
    if (factors.size() <= 1) return {Kind::whole};
    // The largest factor up to largest_held_radix, whose constants stay in
    // registers, else the least one (255 as 5 x 51: 1.23 -> 1.15 us in double
    // and 1.27 -> 1.06 us in single against 17 x 15; 4095: 13.0 -> 12.5 us).
    std::size_t p = factors.front();
    for (std::size_t factor : factors)
        if (factor <= largest_held_radix) p = factor;
    return {p <= largest_summed_radix<T> ? Kind::summed_split : Kind::transformed_split, p};
}

template <class T>
std::expected<std::unique_ptr<const OddRealFft<T>>, EngineError> OddRealFft<T>::create(std::size_t n, bool wide) try {
    // Samples and scratch of this length could never be had: fail before factoring n.
    const auto bytes = checked_mul(n, sizeof(Complex<T>));
    if (!bytes || !checked_mul(*bytes, 2)) return std::unexpected(EngineError::too_big(n));
    return create(n, odd_real_route<T>(n), wide);
} catch (const std::bad_alloc&) {
    return std::unexpected(EngineError::allocation(sizeof(Complex<T>) * n));
}

template <class T>
std::expected<std::unique_ptr<const OddRealFft<T>>, EngineError> OddRealFft<T>::create(std::size_t n,
                                                                                      OddRealRoute route,
                                                                                      bool wide) try {
    const auto bytes = checked_mul(n, sizeof(Complex<T>));
    if (!bytes || !checked_mul(*bytes, 2)) return std::unexpected(EngineError::too_big(n));
    // The direct sums' tables take a few KiB and claim nothing; the other
    // routes claim their own parts before they plan their inner transforms
    // (see room.hpp).
    if (route.kind == OddRealRoute::Kind::direct) {
        const std::size_t h = (n - 1) / 2;
        constexpr std::size_t width = 2 * wide_lanes<T>;
        auto direct = std::make_unique<Direct>(Direct{(h + width - 1) / width * width, {}, {}});
        const auto filled = fill_cosines_and_sines<T>(n, direct->row, direct->cosines, direct->sines);
        if (!filled) return std::unexpected(filled.error());
        return std::make_unique<const OddRealFft>(n, nullptr, nullptr, nullptr, std::move(direct), 0, wide);
    }
    if (route.kind == OddRealRoute::Kind::whole) {
        // The samples as complex values, the scratch's own part.
        const RoomClaim room(*bytes);
        if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));
        // Bins above n/2 are the conjugates of those below: only these are asked for.
        auto whole = plan_first_bins<T>(n, n / 2 + 1);
        if (!whole) return std::unexpected(std::move(whole.error()));
        const ForwardTransform<T>& transform = **whole;
        return of_whole(n, std::move(*whole), transform, wide);
    }
    const bool summed = route.kind == OddRealRoute::Kind::summed_split;
    const std::size_t p = route.p;
    const std::size_t m = n / p;
    const std::size_t h = (p - 1) / 2;
    // The roots up to h (m - 1) (a temporary), the twiddles (h m complex
    // values, as their real and imaginary parts), the scratch's own legs, leg
    // 0 and its bins (h m + m + 1), and for a summed pass the cosines and
    // sines (h^2 complex values) and the roots of p they are made from (a
    // temporary), for a transformed one the p values of each pair of columns
    // in a block (at most 8 p < n/4, as m >= p > 47): h m < n/2, so at most 2n values.
    // The inner transforms planned after the legs' are claimed here too and
    // passed on to each as it is planned.
    const LaterParts later = later_parts<T>(p, m, route.kind);
    RoomClaim room(saturating_add(2 * *bytes, saturating_add(later.rest, later.columns)));
    if (!room.granted()) return std::unexpected(EngineError::no_room<T>(room.asked()));
    auto legs = plan_forward<T>(m);
    if (!legs) return std::unexpected(std::move(legs.error()));
    room.pass_on(later.rest);
    auto rest = leg_zero_shares_legs<T>(m) ? of_whole(m, nullptr, **legs, wide) : create(m, wide);
    if (!rest) return std::unexpected(std::move(rest.error()));
    TransformPointer<T> columns;
    std::size_t column_work = 0;
    if (!summed) {
        room.pass_on(later.columns);
        auto planned = plan_forward<T>(p);
        if (!planned) return std::unexpected(std::move(planned.error()));
        columns = std::move(*planned);
        const auto block = checked_mul(p, pairs_in_block(m));
        const auto work = block ? checked_add(*block, columns->scratch_length()) : std::nullopt;
        if (!work) return std::unexpected(EngineError::too_big(n));
        column_work = *work;
    }
    // Legs 1 ... h, leg 0 (m real values) and its (m+1)/2 bins, then the inner scratch.
    const std::size_t inner = std::max({(*legs)->scratch_length(), (*rest)->scratch_length(), column_work});
    const auto scratch = checked_add(h * m + m + 1, inner);
    if (!scratch) return std::unexpected(EngineError::too_big(n));

    auto split =
        std::make_unique<Split>(Split{p, m, std::move(*legs), std::move(*rest), std::move(columns), {}, {}, {}, {}});
    if (summed) {
        const auto filled = fill_cosines_and_sines<T>(p, h, split->cosines, split->sines);
        if (!filled) return std::unexpected(filled.error());
    }
    // Every twiddle is e^(-2 pi i q/n) with q = r i <= h (m - 1).
    auto roots = allocate_table<Complex<T>>(h * (m - 1) + 1);
    if (!roots) return std::unexpected(std::move(roots.error()));
    fill_roots_of_unity<T>(n, *roots);
    for (Table<T>* table : {&split->twiddle_re, &split->twiddle_im}) {
        auto allocated = allocate_table<T>(h * m);
        if (!allocated) return std::unexpected(std::move(allocated.error()));
        *table = std::move(*allocated);
    }
    for (std::size_t r = 1; r <= h; ++r)
        for (std::size_t i = 0; i < m; ++i) {
            split->twiddle_re[(r - 1) * m + i] = (*roots)[r * i].re;
            split->twiddle_im[(r - 1) * m + i] = (*roots)[r * i].im;
        }
    return std::make_unique<const OddRealFft>(n, nullptr, nullptr, std::move(split), nullptr, *scratch, wide);
} catch (const std::bad_alloc&) {
    return std::unexpected(EngineError::allocation(sizeof(Complex<T>) * n));
}

template <class T>
std::expected<std::unique_ptr<const OddRealFft<T>>, EngineError> OddRealFft<T>::of_whole(
    std::size_t n, TransformPointer<T> owned, const ForwardTransform<T>& whole, bool wide) try {
    // The samples as complex values, then the transform's own scratch.
    const auto scratch = checked_add(n, whole.scratch_length());
    if (!scratch) return std::unexpected(EngineError::too_big(n));
    return std::make_unique<const OddRealFft>(n, std::move(owned), &whole, nullptr, nullptr, *scratch, wide);
} catch (const std::bad_alloc&) {
    return std::unexpected(EngineError::allocation(sizeof(OddRealFft)));
}

template <class T>
void OddRealFft<T>::run(const T* input, Complex<T>* output, Complex<T>* scratch) const {
    if (split_) return run_split(input, output, scratch);
    if (direct_) return run_direct(input, output);
    Complex<T>* values = scratch;
    for (std::size_t j = 0; j < n_; ++j) values[j] = {input[j], T(0)};
    whole_->run(values, scratch + n_);
    for (std::size_t k = 0; k <= n_ / 2; ++k) output[k] = values[k];
    // The sum of real samples is real; only rounding could say otherwise.
    output[0].im = T(0);
}

template <class T>
void OddRealFft<T>::run_direct(const T* input, Complex<T>* output) const {
    constexpr std::size_t most = (largest_direct_real_prime<T> - 1) / 2;
    const std::size_t h = (n_ - 1) / 2;
    const Direct& direct = *direct_;
    T sums[most + 1];
    T differences[most + 1];
    T total = input[0];
    for (std::size_t j = 1; j <= h; ++j) {
        sums[j] = input[j] + input[n_ - j];
        differences[j] = input[j] - input[n_ - j];
        total = total + sums[j];
    }
    output[0] = {total, T(0)};
    run_copy(wide_, [&](auto wide_copy) {
        using Vector = typename Lanes<T, decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>>::Vector;
        constexpr std::size_t width = sizeof(Vector) / sizeof(T);
        const T* cosines = direct.cosines.data();
        const T* sines = direct.sines.data();
        for (std::size_t r = 0; r < h; r += width) {
            Vector t = input[0] + sums[1] * load_reals<Vector>(cosines + r);
            Vector u = differences[1] * load_reals<Vector>(sines + r);
            for (std::size_t j = 2; j <= h; ++j) {
                t = t + sums[j] * load_reals<Vector>(cosines + (j - 1) * direct.row + r);
                u = u + differences[j] * load_reals<Vector>(sines + (j - 1) * direct.row + r);
            }
            // Bins 1 + r ..., those past h (from the tables' zeros) only in `last`.
            if (r + width <= h) {
                store_complex<T>(t, -u, output + 1 + r);
            } else {
                Complex<T> last[width];
                store_complex<T>(t, -u, last);
                std::copy_n(last, h - r, output + 1 + r);
            }
        }
    });
}

template <class T>
void OddRealFft<T>::run_split(const T* input, Complex<T>* output, Complex<T>* scratch) const {
    const Split& split = *split_;
    const std::size_t p = split.p;
    const std::size_t m = split.m;
    const std::size_t h = (p - 1) / 2;
    Complex<T>* legs = scratch;
    T* real_leg = reinterpret_cast<T*>(legs + h * m);
    Complex<T>* leg_bins = legs + h * m + (m + 1) / 2;
    Complex<T>* work = leg_bins + (m + 1) / 2;
    if (split.columns) {
        transformed_pass(split, input, real_leg, legs, work);
    } else {
        run_copy(wide_, [&](auto wide_copy) {
            using Vector = typename Lanes<T, decltype(wide_copy)::value ? wide_lanes<T> : narrow_lanes<T>>::Vector;
            switch (p) {
                case 3: real_pass<Vector, 3>(split, input, real_leg, legs); break;
                case 5: real_pass<Vector, 5>(split, input, real_leg, legs); break;
                case 7: real_pass<Vector, 7>(split, input, real_leg, legs); break;
                default: real_pass<Vector, 0>(split, input, real_leg, legs);
            }
        });
    }
    for (std::size_t r = 1; r <= h; ++r) split.legs->run(legs + (r - 1) * m, work);
    split.rest->run(real_leg, leg_bins, work);
    // Bin r + p k is bin k of leg r; for r > h, the conjugate of bin m-1-k of leg p-r.
    const std::size_t bins = n_ / 2 + 1;
    for (std::size_t k = 0, base = 0; base < bins; ++k, base += p) {
        output[base] = leg_bins[k];
        for (std::size_t r = 1; r <= h && base + r < bins; ++r) output[base + r] = legs[(r - 1) * m + k];
        for (std::size_t r = h + 1; r < p && base + r < bins; ++r)
            output[base + r] = legs[(p - r - 1) * m + m - 1 - k].conj();
    }
}

template OddRealRoute odd_real_route<float>(std::size_t);
template OddRealRoute odd_real_route<double>(std::size_t);
template class OddRealFft<float>;
template class OddRealFft<double>;

}  // namespace velta::fft
