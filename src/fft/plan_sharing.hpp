// Transforms planned while one executor is built, shared by the parts of it
// that need the same length: a DCT-I of odd length runs the transform of one
// prime at three levels of its recursion, and builds it once. The sharing
// lasts as long as the outermost PlanSharing of the thread, so separate plans
// share nothing; each plan holds what it shares, which is immutable.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "fft/forward_transform.hpp"

namespace velta::fft {

template <class T>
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
    static TransformPointer<T> find(std::size_t n, std::size_t bins) {
        if (active_ == nullptr) return nullptr;
        for (const Entry& entry : active_->planned_)
            if (entry.n == n && entry.bins == bins) return entry.transform;
        return nullptr;
    }

    // Offers `transform` to the sharing that runs on this thread, if any.
    // Sharing saves time, nothing more: without memory for it the transform
    // goes unshared.
    static void keep(std::size_t n, std::size_t bins, const TransformPointer<T>& transform) noexcept {
        if (active_ == nullptr) return;
        try {
            active_->planned_.push_back({n, bins, transform});
        } catch (const std::bad_alloc&) {
        }
    }

private:
    struct Entry {
        std::size_t n;
        std::size_t bins;
        TransformPointer<T> transform;
    };

    static inline thread_local PlanSharing* active_ = nullptr;
    bool outermost_;
    std::vector<Entry> planned_;
};

}  // namespace velta::fft
