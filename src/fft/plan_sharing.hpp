// What one executor's planning computes once for several of its parts: the
// transforms of a length that parts need again (a DCT-I of odd length runs
// the transform of one prime at three levels of its recursion), and the
// roots of unity that a real transform of even length evaluates for its
// twiddles, from which its inner transform of half the length takes its own.
// The sharing lasts as long as the outermost PlanSharing of the thread, so
// separate plans share nothing; each plan holds what it shares, which is
// immutable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "complex.hpp"
#include "fft/forward_transform.hpp"
#include "memory.hpp"

namespace velta::fft {

class PlanSharing {
public:
    // The outermost one on the thread starts the sharing; inner ones join it.
    PlanSharing() : outermost_(active_ == nullptr) {
        if (outermost_) active_ = this;
    }
    ~PlanSharing() {
        if (outermost_) active_ = nullptr;
    }
    PlanSharing(const PlanSharing&) = delete;
    PlanSharing& operator=(const PlanSharing&) = delete;

    // The transform of n for its first `bins` bins, if one was planned in the
    // sharing that runs on this thread; else null.
    template <class T>
    static TransformPointer<T> find(std::size_t n, std::size_t bins) {
        if (active_ == nullptr) return nullptr;
        const PlannedList<T>& list = active_->planned<T>();
        for (std::size_t i = 0; i < list.count; ++i)
            if (list.entries[i].n == n && list.entries[i].bins == bins) return list.entries[i].transform;
        return nullptr;
    }

    // Offers `transform` to the sharing that runs on this thread, if any.
    // Sharing saves time, nothing more: without room for it the transform
    // goes unshared, and so do roots without memory.
    template <class T>
    static void keep(std::size_t n, std::size_t bins, const TransformPointer<T>& transform) noexcept {
        if (active_ == nullptr) return;
        PlannedList<T>& list = active_->planned<T>();
        if (list.count < planned_room) std::construct_at(&list.entries[list.count++], n, bins, transform);
    }

    // Roots e^(-2 pi i r/d) in double precision at r = 0, stride, 2 stride ...
    struct RootRun {
        const Complex<double>* values;
        std::size_t stride;
    };

    // The roots of d for r < count, from the roots of d or of 2d that the
    // sharing on this thread holds; values is null where it holds neither.
    static RootRun find_roots(std::uint64_t d, std::size_t count) {
        if (active_ == nullptr || count == 0) return {nullptr, 0};
        for (const Roots& entry : active_->roots_) {
            if (entry.d == d && entry.values.size() >= count) return {entry.values.data(), 1};
            if (entry.d / 2 == d && entry.d % 2 == 0 && entry.values.size() > 2 * (count - 1))
                return {entry.values.data(), 2};
        }
        return {nullptr, 0};
    }

    // Room for `count` roots to offer with keep_roots: empty where no sharing
    // runs on this thread or no memory is to be had.
    static Table<Complex<double>> room_for_roots(std::size_t count) noexcept {
        Table<Complex<double>> room;
        if (active_ == nullptr) return room;
        try {
            room.resize(count);
        } catch (const std::bad_alloc&) {
        }
        return room;
    }

    // Offers roots of d from r = 0 on to the sharing that runs on this thread.
    static void keep_roots(std::uint64_t d, Table<Complex<double>>&& values) noexcept {
        if (active_ == nullptr || values.empty()) return;
        try {
            active_->roots_.push_back({d, std::move(values)});
        } catch (const std::bad_alloc&) {
        }
    }

private:
    template <class T>
    struct Planned {
        std::size_t n;
        std::size_t bins;
        TransformPointer<T> transform;
    };
    struct Roots {
        std::uint64_t d;
        Table<Complex<double>> values;
    };

    // Room for the transforms of one plan without an allocation, which would
    // cost small plans more than they share: the deepest plans hold about
    // eight (a DCT-I of 509: 127 and 126 with their factors, 254 twice);
    // any beyond the room go unshared. Only the entries kept are ever
    // constructed and destroyed: the whole room, made and unmade, took
    // three quarters of the plan of a cached kernel (DCT-II of 64 in double:
    // 567 instructions a plan).
    static constexpr std::size_t planned_room = 16;
    template <class T>
    struct PlannedList {
        PlannedList() {}
        ~PlannedList() { std::destroy_n(entries, count); }
        PlannedList(const PlannedList&) = delete;
        PlannedList& operator=(const PlannedList&) = delete;
        union {
            Planned<T> entries[planned_room];
        };
        std::size_t count = 0;
    };

    template <class T>
    PlannedList<T>& planned() {
        if constexpr (std::is_same_v<T, float>)
            return planned_float_;
        else
            return planned_double_;
    }

    static inline thread_local PlanSharing* active_ = nullptr;
    bool outermost_;
    PlannedList<float> planned_float_;
    PlannedList<double> planned_double_;
    std::vector<Roots> roots_;
};

}  // namespace velta::fft
