// Passes of radix 12 in double precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const Radix12<double>&, const Pass<double>&, bool);

}  // namespace velta::fft
