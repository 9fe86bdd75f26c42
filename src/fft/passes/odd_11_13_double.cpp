// Passes of radix 11 and 13 in double precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<double, 11>&, const Pass<double>&, bool);
template void run_pass(const OddRadix<double, 13>&, const Pass<double>&, bool);

}  // namespace velta::fft
