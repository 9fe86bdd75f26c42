// The batch of a composite executor whose every block is three steps: a fold
// of the block into a work layout of N samples, runs of the inner executors
// over parts of that layout, and a combination of the layout into the block's
// outputs. An executor derives from CompositeExecutor<Self, T> and supplies
//     std::size_t length() const;            std::size_t scratch_length() const;
//     void fold(const T* x, T* w) const;     // x: the block, w: its layout (never x)
//     Status run_inners(T* w, T* scratch) const;
//     void run_inners_strided(T* w, std::size_t count, std::size_t stride, T* scratch) const;
//     void combine(const T* w, T* y) const;  // w: the layout, y: the outputs (never w)
//     bool inners_run_strided() const;       // whether every inner executor offers it
// where the inner runs take the scratch behind the first N samples of the
// executor's own. A fold that reads each sample before it writes over it may
// say so, `static constexpr bool folds_in_place = true;`, and is then given
// x = w; a combination likewise, `combines_in_place`, then given w = y. A
// combination that needs values the inner runs overwrite takes them from its
// fold: the executor names their type `Kept` and supplies instead
//     Kept fold(const T* x, T* w) const;     void combine(const T* w, T* y, const Kept& kept) const;
//
// One block at a time, the layout lies in the first N samples of the scratch,
// and an inner failure ends the call with the blocks before it done and the
// failing block's outputs unwritten. When the inner executors cannot fail
// (strided_blocks.hpp) and a call has several blocks, groups of blocks are
// folded where their outputs go and each inner executor runs once over the
// whole group, the layouts `stride` apart; the first N samples of scratch
// then hold the copy of a block that a fold or combination reads while
// writing over it. Both ways compute every block with the same operations,
// so the bits agree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "batch.hpp"
#include "strided_blocks.hpp"

namespace velta {

// An inner executor's run over the `parts` consecutive blocks of
// `part_length` at the start of each of `count` layouts `stride` apart.
template <class T>
void run_parts_strided(const StridedBlocks<T>& inner, T* w, std::size_t parts, std::size_t part_length,
                       std::size_t count, std::size_t stride, T* scratch) {
    // Layouts that lie end to end are one run of evenly spaced blocks.
    if (stride == parts * part_length) return inner.transform_strided(w, parts * count, part_length, scratch);
    for (std::size_t b = 0; b < parts; ++b) inner.transform_strided(w + b * part_length, count, stride, scratch);
}

template <class Self, class T>
class CompositeExecutor : public BatchExecutor<Self, T>, public StridedBlocks<T> {
    using Batch = BatchExecutor<Self, T>;

public:
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        if (!groups(data.size())) return Batch::execute_with_scratch(data, scratch);
        const std::size_t n = self().length();
        if (auto checked = check_in_place(data.size(), n, scratch.size(), self().scratch_length()); !checked)
            return checked;
        run_groups(data.data(), data.data(), data.size() / n, n, scratch.data());
        return {};
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (!groups(input.size())) return Batch::execute_out_of_place_with_scratch(input, output, scratch);
        const std::size_t n = self().length();
        if (auto checked =
                check_out_of_place(input.size(), output.size(), n, scratch.size(), self().scratch_length());
            !checked)
            return checked;
        run_groups(input.data(), output.data(), input.size() / n, n, scratch.data());
        return {};
    }

    void transform_strided(T* data, std::size_t count, std::size_t stride, T* scratch) const final {
        run_groups(data, data, count, stride, scratch);
    }
    bool runs_strided() const final { return self().inners_run_strided(); }

    // One block at a time, the layout in the scratch.
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        T* w = scratch.data();
        if constexpr (keeps) {
            const auto kept = self().fold(input.data(), w);
            if (auto status = self().run_inners(w, w + self().length()); !status) return status;
            self().combine(w, output.data(), kept);
        } else {
            self().fold(input.data(), w);
            if (auto status = self().run_inners(w, w + self().length()); !status) return status;
            self().combine(w, output.data());
        }
        return {};
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

    // Whether a buffer of `length` samples takes the group path: the inner
    // executors cannot fail, and two blocks or more can share their vectors
    // (one block alone runs as fast with its layout in the scratch, without
    // the copies that folding where the outputs go takes).
    bool groups(std::size_t length) const {
        return self().inners_run_strided() && length >= 2 * self().length();
    }

    static constexpr bool keeps = requires { typename Self::Kept; };
    // What a group keeps from its folds for its combinations: nothing, or a
    // Kept per block, the group then limited to as many blocks (more than
    // the widest vector's lanes).
    static constexpr std::size_t kept_blocks = 64;
    template <class S>
    struct KeptOf {
        struct Type {};
    };
    template <class S>
        requires requires { typename S::Kept; }
    struct KeptOf<S> {
        using Type = typename S::Kept;
    };

    static constexpr bool in_place_fold = [] {
        if constexpr (requires { Self::folds_in_place; }) {
            return Self::folds_in_place;
        } else {
            return false;
        }
    }();
    static constexpr bool in_place_combine = [] {
        if constexpr (requires { Self::combines_in_place; }) {
            return Self::combines_in_place;
        } else {
            return false;
        }
    }();

    // `count` blocks `stride` apart from `in` to `out` (the same samples in place), a group at a time.
    void run_groups(const T* in, T* out, std::size_t count, std::size_t stride, T* scratch) const {
        const std::size_t n = self().length();
        const std::size_t group = std::min(keeps ? kept_blocks : count, blocks_per_group<T>(n));
        T* copy = scratch;
        typename KeptOf<Self>::Type kept[keeps ? kept_blocks : 1];
        for (std::size_t first = 0; first < count; first += group) {
            const std::size_t blocks = std::min(group, count - first);
            T* layouts = out + first * stride;
            for (std::size_t b = 0; b < blocks; ++b) {
                const T* x = in + (first + b) * stride;
                T* w = layouts + b * stride;
                if (x == w && !in_place_fold) x = std::copy_n(w, n, copy) - n;
                if constexpr (keeps) {
                    kept[b] = self().fold(x, w);
                } else {
                    self().fold(x, w);
                }
            }
            self().run_inners_strided(layouts, blocks, stride, scratch + n);
            for (std::size_t b = 0; b < blocks; ++b) {
                T* w = layouts + b * stride;
                const T* layout = in_place_combine ? w : std::copy_n(w, n, copy) - n;
                if constexpr (keeps) {
                    self().combine(layout, w, kept[b]);
                } else {
                    self().combine(layout, w);
                }
            }
        }
    }
};

}  // namespace velta
