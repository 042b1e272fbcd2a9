#include "cli/equation_argument.h"

#include <ostream>

namespace sections::cli {

std::optional<MessageLanguage> ParseLanguage(const std::string& text) {
  if (text == "ru") return MessageLanguage::Russian;
  if (text == "en") return MessageLanguage::English;
  return std::nullopt;
}

void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language) {
  out << (language == MessageLanguage::Russian ? "позиция " : "position ") << check.column + 1
      << ": " << EquationMessage(check, language) << '\n';
  std::string shown = text;
  for (char& c : shown) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') c = ' ';
  }
  out << "  " << shown << "\n  " << std::string(check.column, ' ') << "^\n";
}

}  // namespace sections::cli
