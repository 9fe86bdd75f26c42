// Time of each transform on caller buffers 0, 16, 32 and 48 bytes past a
// 64-byte line, as the ratio to the time at 0 (above 1: the offset costs).
// Source and destination sit at the same offset; the scratch the caller
// lends is 64-byte aligned. The four offsets take turns round by round and
// each keeps its best round, so a busy machine slows them alike. The FFT
// engine's complex plans (in place, on their own) head the table.
//
// Usage: bench_alignment [length ...]   (default 64 1000 4096 10007 65536)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "fft_adapter.hpp"
#include "harness.hpp"

namespace {

constexpr std::size_t offsets[] = {0, 16, 32, 48};

// A 64-byte aligned block with room for `bytes` past the largest offset.
struct Room {
    explicit Room(std::size_t bytes) : block(static_cast<char*>(::operator new(bytes + 64, std::align_val_t{64}))) {
        std::memset(block, 0, bytes + 64);
    }
    ~Room() { ::operator delete(block, std::align_val_t{64}); }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    template <class T>
    T* at(std::size_t offset) const {
        return reinterpret_cast<T*>(block + offset);
    }
    char* block;
};

// Microseconds at each offset of run(offset).
template <class Run>
std::array<double, 4> at_offsets(Run&& run) {
    return bench::best_rounds_us<bench::ThreadCpuClock>([&] { run(offsets[0]); }, [&] { run(offsets[1]); }, [&] { run(offsets[2]); },
                                 [&] { run(offsets[3]); });
}

void print_row(const char* kind, const char* precision, std::size_t n, const std::array<double, 4>& us) {
    std::printf("| %s | %s | %zu | %.2f | %.2f | %.2f | %.2f | %.2f |\n", kind, precision, n, us[0], us[1] / us[0],
                us[2] / us[0], us[3] / us[0], std::max({us[1], us[2], us[3]}) / us[0]);
    std::fflush(stdout);
}

template <class T>
void time_fft(std::size_t n) {
    auto fft = velta::make_complex_fft<T>(n, false);
    if (!fft) return;
    Room data(2 * n * sizeof(T));
    Room original(2 * n * sizeof(T));
    bench::fill_random<T>(std::span<T>(original.at<T>(0), 2 * n));
    Room scratch(2 * (*fft)->scratch_length() * sizeof(T) + 64);
    auto* scratch_values = scratch.at<velta::Complex<T>>(0);
    // In place, from a fresh copy each time, so the values stay bounded; the
    // copy is part of every offset's time alike.
    const auto us = at_offsets([&](std::size_t offset) {
        auto* values = data.at<velta::Complex<T>>(offset);
        std::memcpy(static_cast<void*>(values), original.block, 2 * n * sizeof(T));
        (void)(*fft)->execute_with_scratch({values, n}, {scratch_values, (*fft)->scratch_length()});
    });
    print_row("complex FFT", sizeof(T) == 8 ? "f64" : "f32", n, us);
}

template <class T>
void time_kind(const bench::NamedKind& kind, std::size_t n) {
    auto plan = velta::plan_transform<T>(kind.type, n, velta::Scaling::None);
    if (!plan) return;
    const velta::DctExecutor<T>& executor = **plan;
    Room source(n * sizeof(T));
    Room destination(n * sizeof(T));
    Room scratch(executor.scratch_length() * sizeof(T));
    for (std::size_t offset : offsets) bench::fill_random<T>(std::span<T>(source.at<T>(offset), n));
    const auto us = at_offsets([&](std::size_t offset) {
        const std::span<const T> in(source.at<T>(offset), n);
        const std::span<T> out(destination.at<T>(offset), n);
        if (!executor.execute_out_of_place_with_scratch(in, out, {scratch.at<T>(0), executor.scratch_length()}))
            std::abort();
    });
    print_row(kind.name, sizeof(T) == 8 ? "f64" : "f32", n, us);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t default_lengths[] = {64, 1000, 4096, 10007, 65536};
    const auto lengths = bench::lengths_from_arguments(argc, argv, default_lengths);
    std::printf("| transform | dtype | N | us at 0 | 16 / 0 | 32 / 0 | 48 / 0 | worst / 0 |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (std::size_t n : lengths) {
        time_fft<double>(n);
        time_fft<float>(n);
    }
    for (const bench::NamedKind& kind : bench::named_kinds) {
        for (std::size_t n : lengths) {
            time_kind<double>(kind, n);
            time_kind<float>(kind, n);
        }
    }
    return 0;
}
