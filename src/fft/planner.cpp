#include <algorithm>
#include <limits>
#include <optional>
#include <new>
#include <utility>

#include "fft/bluestein.hpp"
#include "fft/factors.hpp"
#include "fft/forward_transform.hpp"
#include "fft/mixed_radix.hpp"
#include "fft/plan_sharing.hpp"
#include "fft/rader.hpp"
#include "fft/tables.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta::fft {
namespace {

// Length 1: the transform leaves its single value as it is.
template <class T>
class SingleValue final : public ForwardTransform<T> {
public:
    std::size_t length() const override { return 1; }
    std::size_t scratch_length() const override { return 0; }
    void run(Complex<T>*, Complex<T>*) const override {}
};

// Bytes of data from which the twos of a transform go as radix 4: 16 KiB,
// where data and scratch together fill a first-level data cache of 32 KiB.
// Beyond it the legs of a pass, at strides of a multiple of 4 KiB, fall in
// one set of the cache: 8 of them in and as many out evict each other before
// a line is used whole, while radix 4 keeps within the ways (4096: 22.5 ->
// 12.3 us, 65536: 465 -> 299 us in double with AVX2; at 16 KiB, complex 2048
// in single: 5.94 -> 5.34 us).
constexpr std::size_t radix4_bytes = 16 * 1024;

// The passes of the twos, appended to `order`. In cache, as radix 8 after one
// radix 4 (two twos left over) or two of them (one left over): two radix-4
// passes cost less than a radix-2 pass and a radix-8 one. Radix 16, whose
// sixteen values outgrow the sixteen vector registers, costs more per power
// of two than either (complex 128: 16, 8 -> 4, 4, 8: 462 -> 427 ns in double,
// 269 -> 250 ns in single; 256: 16, 16 -> 4, 8, 8: 985 -> 942 ns, 544 -> 504
// ns). Beyond the cache, as radix 4 with one radix 8 (or 2) last for an odd
// count. The last pass gathers its legs across blocks; a power of two there
// loads them as whole runs.
void append_twos(FactorList& order, std::size_t twos, std::size_t bytes) {
    if (bytes >= radix4_bytes) {
        order.append(twos / 2 - (twos % 2 == 1 && twos >= 3), 4);
        if (twos % 2 == 1) order.push_back(twos >= 3 ? 8 : 2);
        return;
    }
    if (twos == 1) {
        order.push_back(2);
        return;
    }
    if (twos % 3 == 1) {
        order.append(2, 4);
        twos -= 4;
    }
    if (twos % 3 == 2) order.push_back(4);
    order.append(twos / 3, 8);
}

// The passes of the mixed-radix transform: the odd primes in rising order,
// then the twos (see append_twos). In cache, a 3 and a 4 then go as one pass
// of radix 12 where the 3 stood (see Radix12); beyond it, its twelve legs at
// strides of a power of two would crowd the sets of the cache as radix 8's do.
FactorList pass_order(const FactorList& primes, std::size_t bytes) {
    FactorList order;
    for (std::size_t p : primes)
        if (p != 2) order.push_back(p);
    append_twos(order, static_cast<std::size_t>(std::count(primes.begin(), primes.end(), std::size_t{2})), bytes);
    const auto three = std::find(order.begin(), order.end(), std::size_t{3});
    const auto four = std::find(order.begin(), order.end(), std::size_t{4});
    if (bytes < radix4_bytes && three != order.end() && four != order.end()) {
        *three = 12;
        order.erase(four);
    }
    return order;
}

// Rader's convolution of length p - 1 is cheap when p - 1 has only small
// factors; otherwise Bluestein's smooth length is the better choice.
bool rader_suits(std::size_t p) {
    if (p > std::numeric_limits<std::uint32_t>::max()) return false;
    const auto factors = prime_factors(p - 1);
    return factors.back() <= largest_butterfly_radix;
}

// The bytes of the data of n complex values, where it and a scratch as long
// could ever be had.
template <class T>
std::optional<std::size_t> data_bytes(std::size_t n) {
    const auto bytes = checked_mul(n, sizeof(Complex<T>));
    if (!bytes || !checked_mul(*bytes, 2)) return std::nullopt;
    return bytes;
}

template <class T>
std::expected<TransformPointer<T>, EngineError> plan(std::size_t n, std::size_t bins) {
    if (n == 1) return std::make_shared<const SingleValue<T>>();
    // Data and scratch of this length could never be had: fail before factoring n.
    const auto bytes = data_bytes<T>(n);
    if (!bytes) return std::unexpected(EngineError::too_big(n));
    const auto primes = prime_factors(n);
    if (primes.size() == 1 && n > largest_butterfly_radix)
        return rader_suits(n) ? RaderFft<T>::create(n) : BluesteinFft<T>::create(n, bins);
    return MixedRadixFft<T>::create(n, pass_order(primes, *bytes));
}

}  // namespace

bool planned_by_rader(std::size_t n) {
    return n > largest_butterfly_radix && is_odd_prime(n) && rader_suits(n);
}

// The routes of plan(), which the claims follow.
template <class T>
std::size_t claimed_bytes(std::size_t n, std::size_t bins) {
    if (n == 1) return 0;
    const auto bytes = data_bytes<T>(n);
    if (!bytes) return unformable_bytes;
    const auto primes = prime_factors(n);
    if (primes.size() == 1 && n > largest_butterfly_radix)
        return rader_suits(n) ? RaderFft<T>::claimed_bytes(n) : BluesteinFft<T>::claimed_bytes(n, bins);
    return MixedRadixFft<T>::claimed_bytes(n, pass_order(primes, *bytes));
}

template <class T>
std::expected<TransformPointer<T>, EngineError> plan_first_bins(std::size_t n, std::size_t bins) {
    try {
        if (auto shared = PlanSharing::find<T>(n, bins)) return shared;
        auto planned = plan<T>(n, bins);
        if (planned) PlanSharing::keep<T>(n, bins, *planned);
        return planned;
    } catch (const std::bad_alloc&) {
        // A small allocation (a node or a short table) failed.
        return std::unexpected(EngineError::allocation(sizeof(Complex<T>) * n));
    }
}

template <class T>
std::expected<TransformPointer<T>, EngineError> plan_forward(std::size_t n) {
    return plan_first_bins<T>(n, n);
}

template std::expected<TransformPointer<float>, EngineError> plan_first_bins<float>(std::size_t, std::size_t);
template std::expected<TransformPointer<double>, EngineError> plan_first_bins<double>(std::size_t, std::size_t);
template std::expected<TransformPointer<float>, EngineError> plan_forward<float>(std::size_t);
template std::expected<TransformPointer<double>, EngineError> plan_forward<double>(std::size_t);
template std::size_t claimed_bytes<float>(std::size_t, std::size_t);
template std::size_t claimed_bytes<double>(std::size_t, std::size_t);

}  // namespace velta::fft
