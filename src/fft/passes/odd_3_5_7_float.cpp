// Passes of radix 3, 5 and 7 in single precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<float, 3>&, const Pass<float>&, bool);
template void run_pass(const OddRadix<float, 5>&, const Pass<float>&, bool);
template void run_pass(const OddRadix<float, 7>&, const Pass<float>&, bool);

}  // namespace velta::fft
