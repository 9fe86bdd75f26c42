// Passes of radix 3, 5 and 7 in double precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const OddRadix<double, 3>&, const Pass<double>&, bool);
template void run_pass(const OddRadix<double, 5>&, const Pass<double>&, bool);
template void run_pass(const OddRadix<double, 7>&, const Pass<double>&, bool);

}  // namespace velta::fft
