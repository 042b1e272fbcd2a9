#pragma once

// The C library's elementary routines over arrays of Doubles: its vector routines where the
// processor has AVX2 (and they agree with the scalar ones at start), its scalar ones elsewhere
// and for the elements left over; powers always scalar. Either is within
// 4 units in the last place of the exact result by the library's own account; in and out may be
// the same array.

#include <cstddef>

namespace sections::compiled::bulk {

void Sin(const double* in, double* out, std::size_t n);
void Cos(const double* in, double* out, std::size_t n);
void Exp(const double* in, double* out, std::size_t n);
void Log(const double* in, double* out, std::size_t n);
void Log10(const double* in, double* out, std::size_t n);
void Atan(const double* in, double* out, std::size_t n);
// in[i] to the power exponent.
void Pow(const double* in, double exponent, double* out, std::size_t n);

}  // namespace sections::compiled::bulk
