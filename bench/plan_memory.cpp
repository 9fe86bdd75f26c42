// The memory a plan takes, in units of its N samples: the peak of the bytes
// allocated while it is planned, what the finished plan keeps, and that plus
// the scratch one call of it runs on. Every allocation of the library goes
// through the global operator new, which this program counts; a block given
// back before anything else is allocated (the planners' probe of the memory a
// plan needs, which is never touched) is left out of the peak. "probe" is the
// most the probes asked to have, what was held at the time included: it must
// cover both the peak while planning and the plan with its scratch, or the
// line says PROBE SHORT. Claims that come to at most 1 MiB are not probed:
// what the probes leave unasked may be that much before the line says so.
//
// Usage: plan_memory [kind ...] [--lengths N ...]
//   kinds: dct1 ... dct8, dst1 ... dst8, mdct, imdct (default: all)
//   lengths: default a sweep of the routes' lengths around 2^16 to 2^21
// Prints a line per kind, precision and length, with the route (the
// executor's type) and the ratios; then per kind and route the largest ratio.
#include <cxxabi.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "mdct/imdct_fft.hpp"
#include "mdct/mdct_dct4.hpp"
#include "memory.hpp"
#include "planners.hpp"

namespace {

struct Counter {
    std::size_t live = 0;
    std::size_t peak = 0;
    // The peak before the latest allocation, and that allocation: freed next,
    // it was a probe.
    std::size_t peak_before_latest = 0;
    void* latest = nullptr;
    // The most held at a probe, the probe included: what the probes asked
    // the allocator to have.
    std::size_t probe_reach = 0;
};
Counter counter;

void* counted(void* block) {
    if (block == nullptr) return nullptr;
    counter.peak_before_latest = counter.peak;
    counter.latest = block;
    counter.live += malloc_usable_size(block);
    counter.peak = std::max(counter.peak, counter.live);
    return block;
}

void uncounted(void* block) noexcept {
    if (block == nullptr) return;
    const std::size_t size = malloc_usable_size(block);
    if (block == counter.latest) {
        counter.peak = counter.peak_before_latest;
        counter.probe_reach = std::max(counter.probe_reach, counter.live);
    }
    counter.latest = nullptr;
    counter.live -= size;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t bytes) {
    if (void* block = counted(std::malloc(bytes == 0 ? 1 : bytes))) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return counted(std::malloc(bytes == 0 ? 1 : bytes)); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return counted(std::malloc(bytes == 0 ? 1 : bytes)); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* block = counted(std::aligned_alloc(a, (bytes + a - 1) / a * a))) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { uncounted(block); }

namespace {

using velta::ExecutorHandle;
using velta::Result;
using velta::TransformType;

struct Kind {
    const char* name;
    Result<ExecutorHandle<float>> (*single)(std::size_t);
    Result<ExecutorHandle<double>> (*twice)(std::size_t);
};

template <class T, TransformType type>
Result<ExecutorHandle<T>> plan_kind(std::size_t n) {
    return velta::plan_transform<T>(type, n, velta::Scaling::None);
}

#define VELTA_KIND(name, type) {name, plan_kind<float, TransformType::type>, plan_kind<double, TransformType::type>}
const Kind kinds[] = {
    VELTA_KIND("dct1", Dct1), VELTA_KIND("dst1", Dst1), VELTA_KIND("dct2", Dct2), VELTA_KIND("dst2", Dst2),
    VELTA_KIND("dct3", Dct3), VELTA_KIND("dst3", Dst3), VELTA_KIND("dct4", Dct4), VELTA_KIND("dst4", Dst4),
    VELTA_KIND("dct5", Dct5), VELTA_KIND("dst5", Dst5), VELTA_KIND("dct6", Dct6), VELTA_KIND("dst6", Dst6),
    VELTA_KIND("dct7", Dct7), VELTA_KIND("dst7", Dst7), VELTA_KIND("dct8", Dct8), VELTA_KIND("dst8", Dst8),
    {"mdct", velta::Mdct<float>::create, velta::Mdct<double>::create},
    {"imdct", velta::Imdct<float>::create, velta::Imdct<double>::create},
};
#undef VELTA_KIND

// Powers of two and their neighbours, products of small primes, primes and
// their doubles (Rader's and Bluestein's transforms), a prime times a power
// of two, and the lengths whose FFT of 2N - 2, 2N - 1, 2N or 4N is prime.
std::vector<std::size_t> default_lengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t k = 16; k <= 21; ++k) {
        const std::size_t p = std::size_t{1} << k;
        for (std::size_t n : {p - 2, p - 1, p, p + 1, p + 2, 3 * p / 4, 5 * p / 8, 7 * p / 8, 9 * p / 16})
            lengths.push_back(n);
    }
    for (std::size_t n : {65537, 131071, 2 * 65537, 4 * 65537, 524287, 2 * 524287, 100003, 2 * 100003, 1000003,
                          4 * 1000003, 200003, 100000, 1000000, 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3,
                          2 * 11 * 13 * 17 * 19 * 23, 65521 * 2, 131101, 2 * 131101, 131101 + 1,
                          // 2N - 1 prime; 2N - 2 and 2N + 2 twice a prime
                          65539, 65538 / 2 + 1, 1048583, 1048573, 1048573 + 1, (1048573 + 1) / 2 + 1,
                          // prime p with p - 1 not smooth (Bluestein)
                          1048391, 2 * 1048391, 1048391 + 1, (1048391 + 1) / 2, 262147, 262139, 262139 * 2})
        lengths.push_back(n);
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

// The executor's class without its namespace and template arguments.
template <class T>
std::string route_of(const velta::DctExecutor<T>* executor) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*executor).name(), nullptr, nullptr, &status);
    std::string route = status == 0 ? name : typeid(*executor).name();
    std::free(name);
    if (const auto angle = route.find('<'); angle != std::string::npos) route.erase(angle);
    if (route.starts_with("velta::")) route.erase(0, 7);
    return route;
}

struct Measured {
    std::string route;
    double planning;  // peak while planning / (N * sizeof(T))
    double kept;      // bytes the plan keeps
    double running;   // kept + scratch
    double probe;     // the most the probes asked to have
};

std::map<std::string, Measured> worst;

template <class T, class Plan>
void measure(const char* kind, const char* precision, Plan plan, std::size_t n) {
    velta::release_cached_blocks();
    counter.peak = counter.live;
    counter.probe_reach = 0;
    const std::size_t start = counter.live;
    auto planned = plan(n);
    if (!planned) {
        std::printf("%-6s %-6s %9zu  error: %s\n", kind, precision, n, planned.error().diagnostic().c_str());
        return;
    }
    const double unit = static_cast<double>(n * sizeof(T));
    Measured m;
    m.route = route_of(planned->get());
    m.planning = static_cast<double>(counter.peak - start) / unit;
    m.kept = static_cast<double>(counter.live - start) / unit;
    m.running = m.kept + static_cast<double>((*planned)->scratch_length()) / static_cast<double>(n);
    m.probe = counter.probe_reach > start ? static_cast<double>(counter.probe_reach - start) / unit : 0.0;
    const double needed = std::max(m.planning, m.running);
    // The probe's margin over what was needed, in KiB. Claims that come to at
    // most 1 MiB are not probed: that much may go unasked.
    const double spare = (m.probe - needed) * unit / 1024;
    const bool short_probe = spare < -1024;
    std::printf("%-6s %-6s %9zu  %-22s planning %6.2f  kept %6.2f  running %6.2f  probe %6.2f  spare %9.1f KiB%s\n",
                kind, precision, n, m.route.c_str(), m.planning, m.kept, m.running, m.probe, spare,
                short_probe ? "  PROBE SHORT" : "");
    Measured& w = worst[std::string(kind) + " " + precision + " " + m.route];
    w.route = m.route;
    w.planning = std::max(w.planning, m.planning);
    w.kept = std::max(w.kept, m.kept);
    w.running = std::max(w.running, m.running);
    w.probe = std::max(w.probe, m.probe);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    std::vector<std::size_t> lengths;
    bool reading_lengths = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lengths") == 0) {
            reading_lengths = true;
        } else if (reading_lengths) {
            lengths.push_back(std::strtoull(argv[i], nullptr, 10));
        } else {
            names.push_back(argv[i]);
        }
    }
    if (lengths.empty()) lengths = default_lengths();
    for (const Kind& kind : kinds) {
        if (!names.empty() && std::find(names.begin(), names.end(), kind.name) == names.end()) continue;
        for (std::size_t n : lengths) {
            measure<float>(kind.name, "single", kind.single, n);
            measure<double>(kind.name, "double", kind.twice, n);
        }
    }
    std::printf("\nlargest ratios per kind, precision and route:\n");
    for (const auto& [key, m] : worst)
        std::printf("%-40s planning %6.2f  kept %6.2f  running %6.2f  probe %6.2f\n", key.c_str(), m.planning, m.kept,
                    m.running, m.probe);
}
