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
[[gnu::target("avx2")]] __m256d _ZGVdN4vv_pow(__m256d, __m256d);
}

const bool kVector = __builtin_cpu_supports("avx2");

using Vector = __m256d (*)(__m256d);
using Scalar = double (*)(double);

[[gnu::target("avx2")]] std::size_t VectorPart(Vector routine, const double* in, double* out,
                                               std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, routine(_mm256_loadu_pd(in + i)));
  return i;
}

void Run(Vector vector, Scalar scalar, const double* in, double* out, std::size_t n) {
  const std::size_t done = kVector ? VectorPart(vector, in, out, n) : 0;
  for (std::size_t i = done; i < n; ++i) out[i] = scalar(in[i]);
}

[[gnu::target("avx2")]] std::size_t VectorPow(const double* in, double exponent, double* out,
                                              std::size_t n) {
  const __m256d e = _mm256_set1_pd(exponent);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, _ZGVdN4vv_pow(_mm256_loadu_pd(in + i), e));
  return i;
}

}  // namespace

void Sin(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_sin, [](double v) { return std::sin(v); }, in, out, n);
}
void Cos(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_cos, [](double v) { return std::cos(v); }, in, out, n);
}
void Exp(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_exp, [](double v) { return std::exp(v); }, in, out, n);
}
void Log(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_log, [](double v) { return std::log(v); }, in, out, n);
}
void Log10(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_log10, [](double v) { return std::log10(v); }, in, out, n);
}
void Atan(const double* in, double* out, std::size_t n) {
  Run(
      _ZGVdN4v_atan, [](double v) { return std::atan(v); }, in, out, n);
}

void Pow(const double* in, double exponent, double* out, std::size_t n) {
  const std::size_t done = kVector ? VectorPow(in, exponent, out, n) : 0;
  for (std::size_t i = done; i < n; ++i) out[i] = std::pow(in[i], exponent);
}

}  // namespace sections::compiled::bulk
