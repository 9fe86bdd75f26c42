// Provisional evaluation until the correctly rounded one replaces it.
#include "trigonometry.hpp"

#include <cmath>
#include <numbers>

namespace velta {

SinCos<double> sincospi(double x) { return {std::sin(std::numbers::pi * x), std::cos(std::numbers::pi * x)}; }
double cospi(double x) { return std::cos(std::numbers::pi * x); }
double sinpi(double x) { return std::sin(std::numbers::pi * x); }
double tanpi(double x) { return std::tan(std::numbers::pi * x); }
SinCos<float> sincospi(float x) {
    auto r = sincospi(static_cast<double>(x));
    return {static_cast<float>(r.sin), static_cast<float>(r.cos)};
}
float cospi(float x) { return static_cast<float>(cospi(static_cast<double>(x))); }
float tanpi(float x) { return static_cast<float>(tanpi(static_cast<double>(x))); }

}  // namespace velta
