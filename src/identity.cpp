/*
 * Compiles the length-1 DCT-II executor once for float and double.
 */
#include "identity.hpp"

namespace velta {
template class Identity<float>;
template class Identity<double>;
}  // namespace velta
