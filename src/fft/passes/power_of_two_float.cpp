// Passes of radix 2, 4 and 8 in single precision (see fft/pass.hpp).
#include "fft/pass_loops.hpp"

namespace velta::fft {

template void run_pass(const Radix2&, const Pass<float>&, bool);
template void run_pass(const Radix4&, const Pass<float>&, bool);
template void run_pass(const Radix8<float>&, const Pass<float>&, bool);

}  // namespace velta::fft
