// Passes of radix 12 in single precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const Radix12<float>&, const Pass<float>&, bool);

}  // namespace velta::fft
