// sin(pi x), cos(pi x) and tan(pi x) of the argument x itself (not of pi*x): every
// twiddle table and kernel constant of the library is computed with these.
//
// Double precision: correctly rounded, bit for bit, for
// every finite argument, except the conventions fixed for exact cases
// (signs of zeros and infinities at integers, half-integers and poles) and tanpi
// of arguments whose tangent is subnormal (|x| <= 2^-53, rounded twice there).
// Single precision: evaluated in double precision and rounded once.
// Pure functions: no state, no allocation, callable from any thread.
#pragma once

namespace velta {

template <class T>
struct SinCos {
    T sin;
    T cos;
};

// (sin(pi x), cos(pi x)), sine first.
SinCos<double> sincospi(double x);
double cospi(double x);
double sinpi(double x);
double tanpi(double x);

// Single precision: evaluated in double, rounded once to float.
SinCos<float> sincospi(float x);
float cospi(float x);
float tanpi(float x);

}  // namespace velta
