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
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "batch.hpp"
#include "executor.hpp"

namespace velta {

enum class KernelScratch {
    Ignored,   // never checked, read or written, whatever scratch_length() reports
    WorkArea,  // execute_with_scratch needs scratch_length() elements and works in them
};

template <class Self, class T, std::size_t N, std::size_t ReportedScratch = 0,
          KernelScratch ScratchUse = KernelScratch::Ignored>
class FixedKernel : public DctExecutor<T> {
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
        if (auto checked = check_out_of_place_sizes(input.size(), output.size(), N); !checked) return checked;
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

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    void transform_one(const T* in, T* out, [[maybe_unused]] T* work) const {
        if constexpr (ScratchUse == KernelScratch::WorkArea) {
            self().transform(in, out, work);
        } else {
            self().transform(in, out);
        }
    }

    void run_in_place(std::span<T> data, T* work) const {
        for (std::size_t start = 0; start < data.size(); start += N)
            transform_one(data.data() + start, data.data() + start, work);
    }

    void run_out_of_place(std::span<const T> input, std::span<T> output, T* work) const {
        for (std::size_t start = 0; start < input.size(); start += N)
            transform_one(input.data() + start, output.data() + start, work);
    }
};

}  // namespace velta
