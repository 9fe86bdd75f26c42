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
// results are the same bits; the blocks left over run one by one. A kernel
// may also have its vector loop compiled twice, like the FFT engine's
// (fft/dispatch.hpp): with the 16-byte vectors every processor of the target
// has, and on x86-64 with the 32-byte vectors of AVX2 (no fused multiply-add,
// so again the same bits), which the processes whose processor runs AVX2
// take. It says so with `static constexpr bool has_wide_copy = true;`, and
// everything its network calls with a vector by value must be inlined
// (always_inline): the wide copy is compiled for AVX2 only where it is
// inlined into it, and a vector passed to a function compiled without AVX
// would cross the call in another register. A kernel that runs a kernel it
// holds on its lanes calls the held one's `network`: in the wide copy each
// kernel's network is compiled once, for itself.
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
#include "fft/dispatch.hpp"
#include "lanes.hpp"
#include "strided_blocks.hpp"

namespace velta {

template <class Self, class T>
concept TransformsLanes = requires(const Self& kernel, const lanes::Vector<T>* in, lanes::Vector<T>* out) {
    kernel.transform(in, out);
};

// A kernel's vector loop in either copy, whatever the processor's choice: the
// test that holds the copies to the same bits runs both.
template <class T>
class KernelCopies {
public:
    // transform_strided in the wide copy (where it is built) or the baseline one.
    virtual void transform_strided_in_copy(bool wide, T* data, std::size_t count, std::size_t stride,
                                           T* scratch) const = 0;

protected:
    ~KernelCopies() = default;
};

enum class KernelScratch {
    Ignored,   // never checked, read or written, whatever scratch_length() reports
    WorkArea,  // execute_with_scratch needs scratch_length() elements and works in them
};

template <class Self, class T, std::size_t N, std::size_t ReportedScratch = 0,
          KernelScratch ScratchUse = KernelScratch::Ignored>
class FixedKernel : public DctExecutor<T>, public StridedBlocks<T>, public KernelCopies<T> {
    static_assert(ScratchUse == KernelScratch::Ignored || ReportedScratch > 0);

public:
    using value_type = T;
    static constexpr std::size_t kLength = N;
    static constexpr std::size_t kReportedScratch = ReportedScratch;
    static constexpr KernelScratch kScratchUse = ScratchUse;
    // Whether the kernel's vector loop is compiled in the wide copy too: it
    // says so by has_wide_copy.
    static constexpr bool wide_copy_compiled = [] {
        if constexpr (requires { Self::has_wide_copy; }) {
            return Self::has_wide_copy;
        } else {
            return false;
        }
    }();

    Status execute(std::span<T> data) const final;
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const final;
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final;
    // The scratch passed here is ignored by every kernel.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const final;

    std::size_t length() const final { return N; }
    std::size_t scratch_length() const final { return ReportedScratch; }

    // A kernel cannot fail: its blocks may lie anywhere.
    void transform_strided(T* data, std::size_t count, std::size_t stride, T* scratch) const final;
    bool runs_strided() const final { return true; }
    void transform_strided_in_copy(bool wide, T* data, std::size_t count, std::size_t stride,
                                   T* scratch) const final;

    // The network on samples V (T, or several blocks side by side in lanes),
    // for a kernel that holds this one; in the wide copy a call of its own.
    template <class V>
    [[gnu::always_inline]] void network(const V* in, V* out) const {
        if constexpr (std::is_same_v<V, WideVector>) {
            wide_network(in, out);
        } else {
            self().transform(in, out);
        }
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    void transform_one(const T* in, T* out, [[maybe_unused]] T* work) const {
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            self().transform(in, out, work);
        } else {
            self().transform(in, out);
        }
    }

    using WideVector = lanes::Vector<T, 32>;

    // Lane l of v[i] is sample i of block l, for `width` blocks `stride`
    // apart from `blocks`: whole squares of width samples by transposition,
    // the rest lane by lane. Unrolled, so that the lanes stay in registers.
    template <std::size_t Bytes, std::size_t... I>
    [[gnu::always_inline]] static void gather(const T* blocks, std::size_t stride, lanes::Vector<T, Bytes>* v,
                                              std::index_sequence<I...>) {
        constexpr std::size_t width = lanes::count<T, Bytes>;
        auto square = [&]<std::size_t... L>(std::size_t i, std::index_sequence<L...>) __attribute__((always_inline)) {
            lanes::Vector<T, Bytes> rows[width] = {lanes::load<T, Bytes>(blocks + L * stride + i)...};
            lanes::transpose<T, Bytes>(rows);
            ((v[i + L] = rows[L]), ...);
        };
        (square(I * width, std::make_index_sequence<width>{}), ...);
        for (std::size_t i = sizeof...(I) * width; i < N; ++i) v[i] = lanes::load_strided<T, Bytes>(blocks + i, stride);
    }

    template <std::size_t Bytes, std::size_t... I>
    [[gnu::always_inline]] static void scatter(const lanes::Vector<T, Bytes>* v, T* blocks, std::size_t stride,
                                               std::index_sequence<I...>) {
        constexpr std::size_t width = lanes::count<T, Bytes>;
        auto square = [&]<std::size_t... L>(std::size_t i, std::index_sequence<L...>) __attribute__((always_inline)) {
            lanes::Vector<T, Bytes> rows[width] = {v[i + L]...};
            lanes::transpose<T, Bytes>(rows);
            (lanes::store(blocks + L * stride + i, rows[L]), ...);
        };
        (square(I * width, std::make_index_sequence<width>{}), ...);
        for (std::size_t i = sizeof...(I) * width; i < N; ++i) lanes::store_strided(blocks + i, stride, v[i]);
    }

    // Blocks `block` .. `count` - 1 (of `stride` apart) in whole vectors of
    // Bytes; returns the first block left over.
    template <std::size_t Bytes>
    [[gnu::always_inline]] std::size_t run_lanes(const T* in, T* out, std::size_t block, std::size_t count,
                                                 std::size_t stride) const {
        constexpr std::size_t width = lanes::count<T, Bytes>;
        for (; block + width <= count; block += width) {
            constexpr auto squares = std::make_index_sequence<N / width>{};
            lanes::Vector<T, Bytes> v[N];
            gather<Bytes>(in + block * stride, stride, v, squares);
            self().transform(v, v);
            scatter<Bytes>(v, out + block * stride, stride, squares);
        }
        return block;
    }

    // The wide copy: everything it calls is compiled within it, for AVX2.
    // (Templates, so that a kernel without one compiles none.)
    template <std::size_t Bytes = 32>
    VELTA_FFT_WIDE_COPY std::size_t run_wide_lanes(const T* in, T* out, std::size_t count, std::size_t stride) const {
        return run_lanes<Bytes>(in, out, 0, count, stride);
    }
    template <class V>
    [[gnu::noinline]] VELTA_FFT_WIDE_COPY void wide_network(const V* in, V* out) const {
        self().transform(in, out);
    }

    // `count` blocks `stride` apart from `in` to `out` (the same samples in
    // place), in the wide copy where `wide`. Blocks shorter than a vector
    // gain nothing from lanes and run one by one.
    void run_blocks(const T* in, T* out, std::size_t count, std::size_t stride, T* work,
                    bool wide = fft::wide_copy_enabled()) const {
        std::size_t block = 0;
        if constexpr (TransformsLanes<Self, T> && N >= lanes::count<T>) {
            if constexpr (fft::wide_copy_built && wide_copy_compiled && N >= lanes::count<T, 32>) {
                if (wide) block = run_wide_lanes(in, out, count, stride);
            }
            block = run_lanes<16>(in, out, block, count, stride);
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

// The operations, defined apart from the class so that an explicit
// instantiation declaration of a kernel's frame (VELTA_KERNEL_FRAME) keeps
// every source but the kernel's own from compiling them.
template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
Status FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::execute(std::span<T> data) const {
    if (data.size() % N != 0) return fail(DctError::invalid_size_multiplier(data.size(), N));
    if constexpr (ScratchUse == KernelScratch::WorkArea) {
        std::array<T, ReportedScratch> work;
        run_in_place(data, work.data());
    } else {
        run_in_place(data, nullptr);
    }
    return {};
}

template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
Status FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::execute_with_scratch(std::span<T> data,
                                                                                 std::span<T> scratch) const {
    if constexpr (ScratchUse == KernelScratch::WorkArea) {
        if (auto checked = check_in_place(data.size(), N, scratch.size(), ReportedScratch); !checked) return checked;
        run_in_place(data, scratch.data());
        return {};
    } else {
        return execute(data);
    }
}

template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
Status FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::execute_out_of_place(std::span<const T> input,
                                                                                 std::span<T> output) const {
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

template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
Status FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::execute_out_of_place_with_scratch(
    std::span<const T> input, std::span<T> output, std::span<T>) const {
    return execute_out_of_place(input, output);
}

template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
void FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::transform_strided(T* data, std::size_t count,
                                                                            std::size_t stride, T* scratch) const {
    transform_strided_in_copy(fft::wide_copy_enabled(), data, count, stride, scratch);
}

template <class Self, class T, std::size_t N, std::size_t ReportedScratch, KernelScratch ScratchUse>
void FixedKernel<Self, T, N, ReportedScratch, ScratchUse>::transform_strided_in_copy(bool wide, T* data,
                                                                                    std::size_t count,
                                                                                    std::size_t stride,
                                                                                    T* scratch) const {
    run_blocks(data, data, count, stride, ScratchUse == KernelScratch::WorkArea ? scratch : nullptr, wide);
}

// The frame of kernel class K of precision T, explicitly instantiated where
// K is (an empty prefix) and declared so everywhere else (prefix extern).
#define VELTA_KERNEL_FRAME(prefix, T, ...) \
    prefix template class FixedKernel<__VA_ARGS__, T, __VA_ARGS__::kLength, __VA_ARGS__::kReportedScratch, \
                                      __VA_ARGS__::kScratchUse>;
// Kernel class K of precision T and its frame, likewise.
#define VELTA_KERNEL(prefix, T, ...)           \
    VELTA_KERNEL_FRAME(prefix, T, __VA_ARGS__) \
    prefix template class __VA_ARGS__;

}  // namespace velta
