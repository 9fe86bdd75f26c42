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
//
// A composite whose fold and combination are templates over an access
// (type4/dst_fold.hpp) runs its blocks through another access by
// run_through<Access>, by the same two paths.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>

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
protected:
    // The fold and combination as the executor writes them.
    struct AsWritten {};

public:
    Status execute_with_scratch(std::span<T> data, std::span<T> scratch) const override {
        const std::size_t n = self().length();
        if (auto checked = check_in_place(data.size(), n, scratch.size(), self().scratch_length()); !checked)
            return checked;
        return run_through<AsWritten>(data.data(), data.data(), data.size() / n, scratch.data());
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        const std::size_t n = self().length();
        if (auto checked =
                check_out_of_place(input.size(), output.size(), n, scratch.size(), self().scratch_length());
            !checked)
            return checked;
        return run_through<AsWritten>(input.data(), output.data(), input.size() / n, scratch.data());
    }

    void transform_strided(T* data, std::size_t count, std::size_t stride, T* scratch) const final {
        run_groups<AsWritten>(data, data, count, stride, scratch);
    }
    bool runs_strided() const final { return self().inners_run_strided(); }

    // One block at a time, the layout in the scratch.
    template <class Access = AsWritten>
    Status transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
        return run_block<Access>(input.data(), output.data(), scratch.data());
    }

protected:
    // `count` checked blocks from `in` into `out` (the same samples in place),
    // folded and combined through Access: in groups when the inner executors
    // cannot fail and there are two blocks or more (one block alone runs as
    // fast with its layout in the scratch, without the copies that folding
    // where the outputs go takes), else block by block.
    template <class Access>
    Status run_through(const T* in, T* out, std::size_t count, T* scratch) const {
        const std::size_t n = self().length();
        if (self().inners_run_strided() && count >= 2) {
            run_groups<Access>(in, out, count, n, scratch);
            return {};
        }
        for (std::size_t b = 0; b < count; ++b)
            if (auto status = run_block<Access>(in + b * n, out + b * n, scratch); !status) return status;
        return {};
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }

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

    template <class Access>
    auto fold(const T* x, T* w) const {
        if constexpr (std::is_same_v<Access, AsWritten>) {
            return self().fold(x, w);
        } else {
            return self().template fold<Access>(x, w);
        }
    }
    template <class Access, class... Kept>
    void combine(const T* w, T* y, const Kept&... kept) const {
        if constexpr (std::is_same_v<Access, AsWritten>) {
            self().combine(w, y, kept...);
        } else {
            self().template combine<Access>(w, y, kept...);
        }
    }

    template <class Access>
    Status run_block(const T* x, T* y, T* scratch) const {
        T* w = scratch;
        if constexpr (keeps) {
            const auto kept = fold<Access>(x, w);
            if (auto status = self().run_inners(w, w + self().length()); !status) return status;
            combine<Access>(w, y, kept);
        } else {
            fold<Access>(x, w);
            if (auto status = self().run_inners(w, w + self().length()); !status) return status;
            combine<Access>(w, y);
        }
        return {};
    }

    // `count` blocks `stride` apart from `in` to `out` (the same samples in place), a group at a time.
    template <class Access>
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
                    kept[b] = fold<Access>(x, w);
                } else {
                    fold<Access>(x, w);
                }
            }
            self().run_inners_strided(layouts, blocks, stride, scratch + n);
            for (std::size_t b = 0; b < blocks; ++b) {
                T* w = layouts + b * stride;
                const T* layout = in_place_combine ? w : std::copy_n(w, n, copy) - n;
                if constexpr (keeps) {
                    combine<Access>(layout, w, kept[b]);
                } else {
                    combine<Access>(layout, w);
                }
            }
        }
    }
};

}  // namespace velta
