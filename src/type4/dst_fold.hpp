// The DST-IV run by a DCT-IV executor. Since
//     DST-IV(x)[k] = (-1)^k DCT-IV(x reversed)[k],
// a DCT-IV executor whose passes read the block through an access policy
// (Direct: as it is; DstFold: reversed, with the outputs of odd index
// negated) gives the DST-IV of the same length without passes of its own;
// so do the fixed DCT-IV kernels' networks, run as the DST-IV kernels
// (kernels/dst4.hpp). Reversal and negation are exact, so either gives the
// bits of the reversal, the DCT-IV and the sign changes done one after the
// other.
#pragma once

#include <cstddef>
#include <span>

#include "batch.hpp"
#include "composite_batch.hpp"
#include "lanes.hpp"

namespace velta {

namespace dct4_access {

// Samples i .. i+Width-1 of the block of n at x (lane l holding sample i+l),
// and outputs k .. k+Width-1 into y; Width is 1 (a sample V: T, or several
// blocks side by side in lanes) or lanes::count<T>. store_pairs writes the
// outputs k .. k+2W-1 of W = lanes::count<T> pairs: lane l of `first` to
// k+2l, of `second` to k+2l+1.
struct Direct {
    template <class T, std::size_t Width, class V>
    [[gnu::always_inline]] static auto load(const V* x, std::size_t, std::size_t i) {
        if constexpr (Width == 1) {
            return x[i];
        } else {
            return lanes::Pack<T, Width>::load(x + i);
        }
    }
    template <class T, std::size_t Width, class V, class Value>
    [[gnu::always_inline]] static void store(V* y, std::size_t k, Value v) {
        if constexpr (Width == 1) {
            y[k] = v;
        } else {
            lanes::Pack<T, Width>::store(y + k, v);
        }
    }
    template <class T>
    [[gnu::always_inline]] static void store_pairs(T* y, std::size_t k, lanes::Vector<T> first,
                                                   lanes::Vector<T> second) {
        lanes::store(y + k, lanes::interleave_low<T>(first, second));
        lanes::store(y + k + lanes::count<T>, lanes::interleave_high<T>(first, second));
    }
};

// Sample i is x[n-1-i]; output k is stored negated when k is odd.
struct DstFold {
    template <class T, std::size_t Width, class V>
    [[gnu::always_inline]] static auto load(const V* x, std::size_t n, std::size_t i) {
        if constexpr (Width == 1) {
            return x[n - 1 - i];
        } else {
            using Pack = lanes::Pack<T, Width>;
            return Pack::reverse(Pack::load(x + n - i - Width));
        }
    }
    template <class T, std::size_t Width, class V, class Value>
    [[gnu::always_inline]] static void store(V* y, std::size_t k, Value v) {
        if constexpr (Width == 1) {
            y[k] = k & 1 ? -v : v;
        } else {
            // From an odd k the lanes of even index hold the odd outputs.
            constexpr lanes::Vector<T> even_signs = -lanes::odd_signs<T>;
            lanes::store(y + k, lanes::flip_signs<T>(v, k & 1 ? even_signs : lanes::odd_signs<T>));
        }
    }
    // The outputs of odd index are all of one of the pairs' vectors: one
    // negation of it, before the interleaving.
    template <class T>
    [[gnu::always_inline]] static void store_pairs(T* y, std::size_t k, lanes::Vector<T> first,
                                                   lanes::Vector<T> second) {
        if (k & 1) {
            first = -first;
        } else {
            second = -second;
        }
        Direct::store_pairs<T>(y, k, first, second);
    }
};

}  // namespace dct4_access

// What a DCT-IV executor offers the DST-IV of its length: its run with the
// DstFold access. The DST-IV finds it by a cast of its DCT-IV.
template <class T>
class Dct4DstRun {
public:
    // The DST-IV of each block of N from input into output: equal lengths,
    // whole blocks (the caller checks them), the same samples in place, and
    // at least the DCT-IV's scratch_length() of scratch. The first failing
    // block ends the call: the blocks before it hold their results, the
    // others are not written.
    virtual Status run_dst4(std::span<const T> input, std::span<T> output, std::span<T> scratch) const = 0;

protected:
    ~Dct4DstRun() = default;
};

// A DCT-IV executor whose block function is a template over the access,
//     template <class Access = dct4_access::Direct>
//     Status transform_block(std::span<const T>, std::span<T>, std::span<T>) const;
// reading its whole input block before it writes an output: the batch
// contract of the DCT-IV, and the same blocks folded into the DST-IV.
template <class Self, class T>
class Dct4BatchExecutor : public BatchExecutor<Self, T>, public Dct4DstRun<T> {
public:
    Status run_dst4(std::span<const T> input, std::span<T> output, std::span<T> scratch) const final {
        const auto& self = static_cast<const Self&>(*this);
        const std::size_t n = self.length();
        for (std::size_t start = 0; start < input.size(); start += n) {
            auto status = self.template transform_block<dct4_access::DstFold>(input.subspan(start, n),
                                                                              output.subspan(start, n), scratch);
            if (!status) return status;
        }
        return {};
    }
};

// A composite DCT-IV (composite_batch.hpp) whose fold and combination are
// templates over the access, Direct by default: its DST-IV runs the same two
// paths, a group of blocks at a time or block by block, with DstFold.
template <class Self, class T>
class Dct4CompositeExecutor : public CompositeExecutor<Self, T>, public Dct4DstRun<T> {
public:
    Status run_dst4(std::span<const T> input, std::span<T> output, std::span<T> scratch) const final {
        const std::size_t n = static_cast<const Self&>(*this).length();
        return this->template run_through<dct4_access::DstFold>(input.data(), output.data(), input.size() / n,
                                                                scratch.data());
    }
};

}  // namespace velta
