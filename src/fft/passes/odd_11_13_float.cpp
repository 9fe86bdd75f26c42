// Passes of radix 11 and 13 in single precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<float, 11>&, const Pass<float>&, bool);
template void run_pass(const OddRadix<float, 13>&, const Pass<float>&, bool);

}  // namespace velta::fft
