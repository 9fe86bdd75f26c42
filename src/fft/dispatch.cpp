#include "fft/dispatch.hpp"

#include <cstdlib>
#include <string_view>

namespace velta::fft {
namespace {

bool baseline_requested() {
    const char* value = std::getenv("VELTA_FFT_BASELINE");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

bool processor_runs_wide_copy() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    // Harmless when the runtime has already filled in the processor model; needed if it has not yet.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

bool wide_copy_enabled() {
    static const bool enabled = wide_copy_built && processor_runs_wide_copy() && !baseline_requested();
    return enabled;
}

}  // namespace velta::fft
