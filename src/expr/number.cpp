/*
 * Measures the number at the start of a text and converts it, whatever the process locale.
 * ConvertNumber hands on only the prefix ScanNumber measured, so strtold_l meets no sign or blank.
 * Overflow is checked twice, first for extended, then for Double.
 */
#include "expr/number.h"

#include <locale.h>

#include <cstdlib>
#include <string>

#include "expr/precision.h"

namespace sections {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

locale_t CLocale() {
  // Every caller shares this one handle, so none may free it.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

std::size_t ScanDigits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

std::size_t ScanNumber(std::string_view text) {
  std::size_t end = ScanDigits(text);
  bool has_digits = end > 0;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction = ScanDigits(text.substr(end + 1));
    if (fraction > 0) {
      end += 1 + fraction;
      has_digits = true;
    }
  }
  if (!has_digits) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t digits = ScanDigits(text.substr(exponent));
    // "1.5e-3x" has end 3, exponent 5 and one digit, giving 6; without digits end stays before the
    // 'e'.
    if (digits > 0) end = exponent + digits;
  }
  return end;
}

Extended ConvertToExtended(std::string_view number) {
  if (number.empty()) return 0;
  // The view may lie inside a longer text: for "0x10" the prefix is "0", and the copy's terminator
  // keeps strtold_l from reading 16.
  const std::string terminated(number);
  // The text is of the plain decimal form already checked, so strtold_l reads all of it and
  // rounds it correctly to extended; overflow gives HUGE_VALL.
  const Extended value = strtold_l(terminated.c_str(), nullptr, CLocale());
  return CheckedExtended(value);
}

double ConvertNumber(std::string_view text) {
  return RoundToDouble(ConvertToExtended(text.substr(0, ScanNumber(text))));
}

}  // namespace sections
