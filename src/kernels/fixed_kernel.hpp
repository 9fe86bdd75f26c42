// The frame of every fixed-length kernel: the six executor operations, their
// checks in order, and the block loop, written once over a per-block transform.
//
// A kernel derives from FixedKernel<Self, T, N, ...> and supplies
//     void transform(const T* in, T* out) const;
// (with a work area: void transform(const T* in, T* out, T* work) const;)
// `in` may equal `out`: a transform reads its whole block before it writes any
// output, so in place and out of place give the same bits.
//
// Kernels never allocate. Their scratch is ignored unless the kernel declares
// it a work area; then execute_with_scratch checks and uses the caller's
// scratch, and the other operations use a stack area of their own.
//
// A kernel whose transform is a template over the sample type, also callable
// on vectors (lanes.hpp), runs several blocks at once: lane l of sample i is
// sample i of block l. Each lane rounds exactly like the scalar code, so the
// results are the same bits; the blocks left over run one by one.
//
// Build time: a family's kernels are explicitly instantiated in a few .cpp
// files, each kernel in one (declared extern in its header), so that no file
// dominates the build; see the note on the sources in CMakeLists.txt.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "batch.hpp"
#include "executor.hpp"
#include "lanes.hpp"
#include "strided_blocks.hpp"

namespace velta {

template <class Self, class T>
concept TransformsLanes = requires(const Self& kernel, const lanes::Vector<T>* in, lanes::Vector<T>* out) {
    kernel.transform(in, out);
};

enum class KernelScratch {
    Ignored,   // never checked, read or written, whatever scratch_length() reports
    WorkArea,  // execute_with_scratch needs scratch_length() elements and works in them
};

template <class Self, class T, std::size_t N, std::size_t ReportedScratch = 0,
          KernelScratch ScratchUse = KernelScratch::Ignored>
class FixedKernel : public DctExecutor<T>, public StridedBlocks<T> {
    static_assert(ScratchUse == KernelScratch::Ignored || ReportedScratch > 0);

public:
    using value_type = T;
    static constexpr std::size_t kLength = N;

    Status execute(std::span<T> data) const final {
        if (data.size() % N != 0) return fail(DctError::invalid_size_multiplier(data.size(), N));
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            std::array<T, ReportedScratch> work;
            run_in_place(data, work.data());
        } else {
            run_in_place(data, nullptr);
        }
        return {};
    }

    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const final {
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            if (auto checked = check_in_place(data.size(), N, scratch.size(), ReportedScratch); !checked)
                return checked;
            run_in_place(data, scratch.data());
            return {};
        } else {
            return execute(data);
        }
    }

    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        // Equal lengths that are a multiple of N pass every check; only a
        // failing call asks for its error, in the checks' order.
        if (input.size() != output.size() || input.size() % N != 0) [[unlikely]]
            return check_out_of_place_sizes(input.size(), output.size(), N);
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            std::array<T, ReportedScratch> work;
            run_out_of_place(input, output, work.data());
        } else {
            run_out_of_place(input, output, nullptr);
        }
        return {};
    }

    // The scratch passed here is ignored by every kernel.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const final {
        return execute_out_of_place(input, output);
    }

    std::size_t length() const final { return N; }
    std::size_t scratch_length() const final { return ReportedScratch; }

    // A kernel cannot fail: its blocks may lie anywhere.
    void transform_strided(T* data, std::size_t count, std::size_t stride, T* scratch) const final {
        run_blocks(data, data, count, stride, ScratchUse == KernelScratch::WorkArea ? scratch : nullptr);
    }
    bool runs_strided() const final { return true; }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    void transform_one(const T* in, T* out, [[maybe_unused]] T* work) const {
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            self().transform(in, out, work);
        } else {
            self().transform(in, out);
        }
    }

    // Lane l of v[i] is sample i of block l, for `width` blocks `stride`
    // apart from `blocks`: whole squares of width samples by transposition,
    // the rest lane by lane. Unrolled, so that the lanes stay in registers.
    template <std::size_t... I>
    [[gnu::always_inline]] static void gather(const T* blocks, std::size_t stride, lanes::Vector<T>* v,
                                              std::index_sequence<I...>) {
        constexpr std::size_t width = lanes::count<T>;
        auto square = [&]<std::size_t... L>(std::size_t i, std::index_sequence<L...>) __attribute__((always_inline)) {
            lanes::Vector<T> rows[width] = {lanes::load(blocks + L * stride + i)...};
            lanes::transpose<T>(rows);
            ((v[i + L] = rows[L]), ...);
        };
        (square(I * width, std::make_index_sequence<width>{}), ...);
        for (std::size_t i = sizeof...(I) * width; i < N; ++i) v[i] = lanes::load_strided(blocks + i, stride);
    }

    template <std::size_t... I>
    [[gnu::always_inline]] static void scatter(const lanes::Vector<T>* v, T* blocks, std::size_t stride,
                                               std::index_sequence<I...>) {
        constexpr std::size_t width = lanes::count<T>;
        auto square = [&]<std::size_t... L>(std::size_t i, std::index_sequence<L...>) __attribute__((always_inline)) {
            lanes::Vector<T> rows[width] = {v[i + L]...};
            lanes::transpose<T>(rows);
            (lanes::store(blocks + L * stride + i, rows[L]), ...);
        };
        (square(I * width, std::make_index_sequence<width>{}), ...);
        for (std::size_t i = sizeof...(I) * width; i < N; ++i) lanes::store_strided(blocks + i, stride, v[i]);
    }

    // `count` blocks `stride` apart from `in` to `out` (the same samples in
    // place). Blocks shorter than a vector gain nothing from lanes and run one
    // by one.
    void run_blocks(const T* in, T* out, std::size_t count, std::size_t stride, T* work) const {
        std::size_t block = 0;
        if constexpr (TransformsLanes<Self, T> && N >= lanes::count<T>) {
            constexpr std::size_t width = lanes::count<T>;
            for (; block + width <= count; block += width) {
                constexpr auto squares = std::make_index_sequence<N / width>{};
                lanes::Vector<T> v[N];
                gather(in + block * stride, stride, v, squares);
                self().transform(v, v);
                scatter(v, out + block * stride, stride, squares);
            }
        }
        for (; block < count; ++block) transform_one(in + block * stride, out + block * stride, work);
    }

    void run_in_place(std::span<T> data, T* work) const {
        run_blocks(data.data(), data.data(), data.size() / N, N, work);
    }

    void run_out_of_place(std::span<const T> input, std::span<T> output, T* work) const {
        run_blocks(input.data(), output.data(), input.size() / N, N, work);
    }
};

}  // namespace velta
