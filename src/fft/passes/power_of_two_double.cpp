// Passes of radix 2, 4 and 8 in double precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const Radix2&, const Pass<double>&, bool);
template void run_pass(const Radix4&, const Pass<double>&, bool);
template void run_pass(const Radix8<double>&, const Pass<double>&, bool);

}  // namespace velta::fft
