/*
 * Compares and prints evaluation results, and turns the kind of an arithmetic fault into its fixed
 * message and its exception.
 */
#include "expr/eval_types.h"

#include <charconv>
#include <cmath>

namespace sections {

bool operator==(const EvalResult& a, const EvalResult& b) {
  if (a.Undefined != b.Undefined) return false;
  // NaN never equals itself, so two NaN values are matched here, whatever their sign or payload.
  if (std::isnan(a.Value) || std::isnan(b.Value)) return std::isnan(a.Value) && std::isnan(b.Value);
  // 0 == -0 is true, so the sign bit has to tell them apart.
  return a.Value == b.Value && std::signbit(a.Value) == std::signbit(b.Value);
}

std::ostream& operator<<(std::ostream& out, const EvalResult& result) {
  if (result.Undefined) {
    out << "undefined";
    if (result.Value != 0) out << " (broken: value not 0)";
    return out;
  }
  char hex[64];
  char dec[64];
  auto h = std::to_chars(hex, hex + sizeof hex, result.Value, std::chars_format::hex);
  // 21 significant digits tell apart any two values with a 64-bit significand, and the longest
  // output still fits the buffer.
  auto d = std::to_chars(dec, dec + sizeof dec, result.Value, std::chars_format::general, 21);
  return out << std::string_view(hex, static_cast<std::size_t>(h.ptr - hex)) << " ("
             << std::string_view(dec, static_cast<std::size_t>(d.ptr - dec)) << ")";
}

const char* ArithmeticError::MessageOf(Kind kind) {
  switch (kind) {
    case Kind::Overflow:
      return "Floating point overflow";
    case Kind::DivisionByZero:
      return "Floating point division by zero";
    case Kind::InvalidOperation:
      return "Invalid floating point operation";
  }
  // Reached only by a value that is none of the three enumerators.
  return "Invalid floating point operation";
}

std::ostream& operator<<(std::ostream& out, ArithmeticError::Kind kind) {
  return out << ArithmeticError::MessageOf(kind);
}

void RaiseArithmeticError(ArithmeticError::Kind kind) {
  throw ArithmeticError(kind);
}

}  // namespace sections
