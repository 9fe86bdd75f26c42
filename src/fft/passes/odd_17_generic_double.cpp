// Passes of radix 17 and of the other odd primes up to largest_butterfly_radix,
// in double precision (see fft/pass.hpp).
#include "fft/mixed_radix.hpp"
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<double, 17>&, const Pass<double>&, bool);
template void run_pass(const GenericOddRadix<double, largest_butterfly_radix>&, const Pass<double>&, bool);

}  // namespace velta::fft
