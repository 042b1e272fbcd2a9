#include "cli/equation_argument.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "cli/arguments.h"
#include "sections/gallery.h"

namespace sections::cli {

std::optional<MessageLanguage> ParseLanguage(const std::string& text) {
  if (text == "ru") return MessageLanguage::Russian;
  if (text == "en") return MessageLanguage::English;
  return std::nullopt;
}

void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language) {
  out << (language == MessageLanguage::Russian ? "позиция " : "position ") << check.column + 1
      << ": " << Escaped(EquationMessage(check, language)) << '\n';
  // The caret stands under the fault's first character as shown, escapes counted at their width.
  const std::string before = Escaped(std::string_view(text).substr(0, check.offset));
  const auto width = std::count_if(before.begin(), before.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  });
  out << "  " << Escaped(text) << "\n  " << std::string(static_cast<std::size_t>(width), ' ')
      << "^\n";
}

std::optional<std::string> EvaluableEquation(const std::string& option, const std::string& value,
                                             const char* usage) {
  const GallerySurface* surface = option == "--surface" ? FindGallerySurface(value) : nullptr;
  if (option == "--surface" && surface == nullptr) {
    std::cerr << "sections-cli: no surface '" << Escaped(value)
              << "' in the gallery (sections-cli gallery lists them)\n"
              << usage;
    return std::nullopt;
  }
  const std::string text = surface ? std::string(surface->Equation) : value;
  const EquationCheck check = CheckEquation(text);
  if (!check.Accepted()) {
    std::cerr << "sections-cli: --expr refused, ";
    PrintRefusal(std::cerr, text, check, MessageLanguage::English);
    return std::nullopt;
  }
  return check.evaluable;
}

}  // namespace sections::cli
