// Passes of radix 17 and of the other odd primes up to largest_butterfly_radix,
// in single precision (see fft/pass.hpp).
#include "fft/mixed_radix.hpp"
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<float, 17>&, const Pass<float>&, bool);
template void run_pass(const GenericOddRadix<float, largest_butterfly_radix>&, const Pass<float>&, bool);

}  // namespace velta::fft
