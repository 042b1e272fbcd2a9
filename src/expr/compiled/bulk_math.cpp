#include "expr/compiled/bulk_math.h"

#include <immintrin.h>

#include <cmath>

namespace sections::compiled::bulk {

namespace {

// The vector routines of the C library's libmvec, four Doubles a call (AVX2).
extern "C" {
[[gnu::target("avx2")]] __m256d _ZGVdN4v_sin(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_cos(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_exp(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_log(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_log10(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_atan(__m256d);
}

using Vector = __m256d (*)(__m256d);
using Scalar = double (*)(double);

[[gnu::target("avx2")]] std::size_t VectorPart(Vector routine, const double* in, double* out,
                                               std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, routine(_mm256_loadu_pd(in + i)));
  return i;
}

// Each routine in its vector and its scalar form.
struct Twins {
  Vector vector;
  Scalar scalar;
};
enum Routine { kSin, kCos, kExp, kLog, kLog10, kAtan, kRoutines };
const Twins kTwins[kRoutines] = {
    {_ZGVdN4v_sin, [](double v) { return std::sin(v); }},
    {_ZGVdN4v_cos, [](double v) { return std::cos(v); }},
    {_ZGVdN4v_exp, [](double v) { return std::exp(v); }},
    {_ZGVdN4v_log, [](double v) { return std::log(v); }},
    {_ZGVdN4v_log10, [](double v) { return std::log10(v); }},
    {_ZGVdN4v_atan, [](double v) { return std::atan(v); }},
};

// Whether each vector routine gives its scalar twin's values on a few arguments, to well within
// the error the bounds allow: where a compiler passes the vector arguments otherwise than the
// library expects (one did so for the two-argument power), the scalar routines stay in charge.
bool VectorRoutinesAgree() {
  const double in[8] = {0.3, 1.7, 2.9, 4.1, 0.05, 7.5, 12.25, 30.5};
  for (const auto& [vector, scalar] : kTwins) {
    double out[8];
    VectorPart(vector, in, out, 8);
    for (int i = 0; i < 8; ++i) {
      const double expected = scalar(in[i]);
      if (!(std::fabs(out[i] - expected) <= std::fabs(expected) * 0x1p-45)) return false;
    }
  }
  return true;
}

const bool kVector = __builtin_cpu_supports("avx2") && VectorRoutinesAgree();

void Run(Routine routine, const double* in, double* out, std::size_t n) {
  const Twins& twins = kTwins[routine];
  const std::size_t done = kVector ? VectorPart(twins.vector, in, out, n) : 0;
  for (std::size_t i = done; i < n; ++i) out[i] = twins.scalar(in[i]);
}

}  // namespace

void Sin(const double* in, double* out, std::size_t n) {
  Run(kSin, in, out, n);
}
void Cos(const double* in, double* out, std::size_t n) {
  Run(kCos, in, out, n);
}
void Exp(const double* in, double* out, std::size_t n) {
  Run(kExp, in, out, n);
}
void Log(const double* in, double* out, std::size_t n) {
  Run(kLog, in, out, n);
}
void Log10(const double* in, double* out, std::size_t n) {
  Run(kLog10, in, out, n);
}
void Atan(const double* in, double* out, std::size_t n) {
  Run(kAtan, in, out, n);
}

void Pow(const double* in, double exponent, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = std::pow(in[i], exponent);
}

}  // namespace sections::compiled::bulk
