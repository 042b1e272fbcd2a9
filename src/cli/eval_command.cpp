#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr/number.h"

namespace sections::cli {

const char* const kEvalUsage =
    "usage: sections-cli eval TEXT X Y Z\n"
    "       sections-cli eval --reference TEXT X Y Z\n"
    "  X, Y, Z are decimal numbers such as 2, -1.5 or 2.5E-3, read the same in\n"
    "  every locale; TEXT is evaluated in its compiled form, or with --reference\n"
    "  by the text evaluator\n";

namespace {

// The whole text as the nearest Double: an optional sign, then a number of the expression
// syntax (digits, optional point and digits, optional exponent). Values too small for a Double
// give 0; anything else (a decimal comma, "inf", hexadecimal, a value beyond Double's range)
// gives nothing.
std::optional<double> ParseCoordinate(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || ScanNumber(text) != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars reports both ends of the range alike; tell them apart in extended.
    try {
      if (std::fabs(ConvertToExtended(text)) >= 1) return std::nullopt;
    } catch (const ArithmeticError&) {
      return std::nullopt;
    }
    value = 0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// printf's "%.20Le" in the C locale, whatever the process locale is.
std::string FormatExtended(Extended value) {
  const locale_t previous = uselocale(CLocale());
  char text[64];
  std::snprintf(text, sizeof text, "%.20Le", value);
  uselocale(previous);
  return text;
}

}  // namespace

int RunEval(const std::vector<std::string>& all) {
  const bool reference = !all.empty() && all.front() == "--reference";
  const std::vector<std::string> args(all.begin() + (reference ? 1 : 0), all.end());
  if (args.size() != 4) {
    return RefuseUsage(std::string(args.size() < 4 ? "too few" : "too many") +
                           " arguments: eval takes TEXT X Y Z, " + std::to_string(args.size()) +
                           (args.size() == 1 ? " was given" : " were given"),
                       kEvalUsage);
  }
  double point[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> coordinate = ParseCoordinate(args[static_cast<std::size_t>(i) + 1]);
    if (!coordinate) {
      return RefuseUsage(std::string(1, "XYZ"[i]) +
                             " must be a decimal number within the range of a double, not '" +
                             Escaped(args[static_cast<std::size_t>(i) + 1]) + "'",
                         kEvalUsage);
    }
    point[i] = *coordinate;
  }
  EvalResult result;
  try {
    if (reference) {
      EvaluateExpr(args[0], result, point[0], point[1], point[2]);
    } else {
      CompiledExpr(args[0]).Evaluate(result, point[0], point[1], point[2]);
    }
  } catch (const ArithmeticError& error) {
    std::cerr << "sections-cli: arithmetic fault: " << error.what() << '\n';
    return 3;
  }
  std::cout << (result.Undefined ? std::string("undefined") : FormatExtended(result.Value)) << '\n';
  return 0;
}

}  // namespace sections::cli
