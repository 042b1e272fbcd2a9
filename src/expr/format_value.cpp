#include "expr/format_value.h"

#include <charconv>
#include <cmath>

namespace sections {

std::string FormatValue(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Every finite Double has a terminating decimal expansion of at most 309 integer digits and
  // 1074 decimals; to_chars with 1074 decimals writes it exactly, without rounding.
  char exact[1500];
  const auto written =
      std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 1074);
  const std::string_view expansion(exact, static_cast<std::size_t>(written.ptr - exact));
  const std::size_t point = expansion.find('.');
  // The value in thousandths, truncated; the fourth decimal decides: 5 or more rounds away
  // from zero (a tie is exactly 5 followed by zeros).
  std::string thousandths(expansion.substr(0, point));
  thousandths.append(expansion.substr(point + 1, 3));
  if (expansion[point + 4] >= '5') {
    std::size_t i = thousandths.size();
    while (i > 0 && thousandths[i - 1] == '9') thousandths[--i] = '0';
    if (i == 0) {
      thousandths.insert(thousandths.begin(), '1');
    } else {
      ++thousandths[i - 1];
    }
  }
  std::string text = value < 0 ? "-" : "";
  text.append(thousandths, 0, thousandths.size() - 3);
  text.push_back('.');
  text.append(thousandths, thousandths.size() - 3, 3);
  return text;
}

}  // namespace sections
