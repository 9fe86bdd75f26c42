// sin(pi x), cos(pi x) and tan(pi x), correctly rounded where it matters for
// the twiddle tables: every table of the library is computed with these.
#pragma once

namespace velta {

template <class T>
struct SinCos {
    T sin;
    T cos;
};

SinCos<double> sincospi(double x);
double cospi(double x);
double sinpi(double x);
double tanpi(double x);

// Single precision: evaluated in double, rounded once to float.
SinCos<float> sincospi(float x);
float cospi(float x);
float tanpi(float x);

}  // namespace velta
