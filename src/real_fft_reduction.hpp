// The frame of the transforms that reduce each block to one forward
// real-to-complex FFT with no twiddles: the block is spread into a real
// sequence y of L samples (an even or odd extension of it), y is transformed,
// and every output is read from the real or the imaginary part of one bin,
// times a constant. The shape of y does all the work.
//
// A row describes one kind; it derives from ReductionRow and gives
//     static constexpr FftLength fft_length;      // L as a multiple of N plus an offset
//     template <class T> static void fill(std::span<const T> x, std::span<T> y);
//         // writes all L samples of y from one block
//     template <class T> static void read(std::span<const Complex<T>> bins, std::span<T> out);
//         // writes the N outputs from bins 0 ... L/2
// and, where they differ from ReductionRow's, length_one, minimum_length and too_short.
//
// Scratch, in samples: y (L), the engine's scratch (2s for s complex values),
// the half spectrum (2 (L/2 + 1)).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "batch.hpp"
#include "complex.hpp"
#include "executor.hpp"
#include "fft_adapter.hpp"
#include "fft_plans.hpp"
#include "room.hpp"
#include "util.hpp"

namespace velta {

// L = factor * N + offset.
struct FftLength {
    std::size_t factor;
    int offset;
};

// N = 1 in the kinds whose sum is then x0/2: every sample is halved without a
// run of the plan (of length 2), and the scratch reported is a fixed count.
struct LengthOne {
    bool halved = false;
    std::size_t scratch = 0;
};

// What a row does not say: N = 0 refused with ZeroSizedDct, N = 1 transformed
// like any other length.
struct ReductionRow {
    static constexpr std::size_t minimum_length = 1;
    static DctError too_short() { return DctError::zero_sized_dct(); }
    static constexpr LengthOne length_one{};
};

enum class BinPart { Real, Imaginary };

// The reading of most rows: out[k] = factor * (one part of bin first + step * k).
template <BinPart Part, class T>
void read_bins(std::span<const Complex<T>> bins, std::span<T> out, std::size_t first, std::size_t step, T factor) {
    for (std::size_t k = 0; k < out.size(); ++k) {
        const Complex<T> bin = bins[first + step * k];
        out[k] = factor * (Part == BinPart::Real ? bin.re : bin.im);
    }
}

template <class T, class Row>
class RealFftReduction final : public BatchExecutor<RealFftReduction<T, Row>, T> {
    using Batch = BatchExecutor<RealFftReduction<T, Row>, T>;

public:
    // The row's refusal below its minimum length, SizeOverflow(N, factor) when
    // L or the scratch does not fit the size type (before any plan is asked
    // for), or the plan request's error.
    static Result<ExecutorHandle<T>> create(std::size_t n) {
        if (n < Row::minimum_length) return fail(Row::too_short());
        const bool halved = Row::length_one.halved && n == 1;
        constexpr std::size_t factor = Row::fft_length.factor;
        const auto multiple = checked_mul(n, factor);
        if (!multiple) return fail(DctError::size_overflow(n, factor));
        // A negative offset cannot wrap: factor N is at least the offset from the minimum length on.
        constexpr int offset = Row::fft_length.offset;
        const auto sum = offset < 0 ? std::optional(*multiple - static_cast<std::size_t>(-offset))
                                    : checked_add(*multiple, static_cast<std::size_t>(offset));
        if (!sum) return fail(DctError::size_overflow(n, factor));
        const std::size_t fft_length = halved ? 2 : *sum;
        // y and the half spectrum: about 2L samples.
        const auto spectrum = checked_mul(fft_length / 2 + 1, 2);
        const auto frame_scratch = spectrum ? checked_add(fft_length, *spectrum) : std::nullopt;
        if (!frame_scratch) return fail(DctError::size_overflow(n, 2 * factor));

        // The scratch's y and half spectrum, claimed before the FFT is planned (see room.hpp).
        const auto room = claim_samples<T>(*frame_scratch);
        if (!room) return fail(room.error());
        auto fft = planned_r2c_fft<T>(fft_length);
        if (!fft) return fail(fft.error());
        const std::size_t engine_scratch = (*fft)->complex_scratch_length();
        const auto doubled = checked_mul(engine_scratch, 2);
        const auto total = doubled ? checked_add(*frame_scratch, *doubled) : std::nullopt;
        if (!total) return fail(DctError::size_overflow(n, 2 * factor));
        return make_executor<RealFftReduction>(n, fft_length, std::move(*fft),
                                               halved ? Row::length_one.scratch : *total);
    }

    // The spans handed to the plan are sized by fft_length, never by what the
    // plan says of itself: a plan of another length is refused by the engine
    // instead of being run over the wrong stretch of scratch.
    RealFftReduction(std::size_t n, std::size_t fft_length, RealToComplexFftHandle<T> fft, std::size_t scratch_length)
        : fft_(std::move(fft)),
          n_(n),
          fft_length_(fft_length),
          fft_scratch_(fft_->complex_scratch_length()),
          scratch_length_(scratch_length) {}

    std::size_t length() const override { return n_; }
    std::size_t scratch_length() const override { return scratch_length_; }

    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        if (!halves()) return Batch::execute_with_scratch(data, scratch);
        for (T& x : data) x = T(0.5) * x;
        return {};
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (!halves()) return Batch::execute_out_of_place_with_scratch(input, output, scratch);
        if (auto checked = check_out_of_place_sizes(input.size(), output.size(), 1); !checked) return checked;
        std::transform(input.begin(), input.end(), output.begin(), [](T x) { return T(0.5) * x; });
        return {};
    }

    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        const std::size_t bin_count = fft_length_ / 2 + 1;
        const std::span<T> y = scratch.first(fft_length_);
        const auto engine_scratch = as_complex_scratch(scratch.subspan(fft_length_), fft_scratch_);
        const auto bins = as_complex_scratch(scratch.subspan(fft_length_ + 2 * fft_scratch_), bin_count);
        Row::fill(input, y);
        if (auto status = fft_status(fft_->execute_with_scratch(y, bins, engine_scratch)); !status) return status;
        Row::read(std::span<const Complex<T>>(bins), output);
        return {};
    }

private:
    // The N = 1 shortcut: no size test can fail in place, no scratch is looked at.
    bool halves() const { return Row::length_one.halved && n_ == 1; }

    RealToComplexFftHandle<T> fft_;
    std::size_t n_;
    std::size_t fft_length_;
    std::size_t fft_scratch_;  // complex values
    std::size_t scratch_length_;
};


}  // namespace velta
