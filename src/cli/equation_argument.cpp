/*
 * Turns the equation given on a command line, as text or as a gallery key, into the form the
 * evaluator takes, and prints refusals with a caret under the fault. Both sources go through
 * CheckEquation, so a gallery surface gets no shortcut past the checker.
 */
#include "cli/equation_argument.h"

#include <iostream>
#include <ostream>

#include "sections/gallery.h"

namespace sections::cli {

std::optional<MessageLanguage> ParseLanguage(const std::string& text) {
  if (text == "ru") return MessageLanguage::Russian;
  if (text == "en") return MessageLanguage::English;
  return std::nullopt;
}

void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language) {
  // The column counts from 0 and the printed position from 1: a column of 4 prints "position 5"
  // and puts four spaces before the caret, after the indent of two that both lines share.
  out << (language == MessageLanguage::Russian ? "позиция " : "position ") << check.column + 1
      << ": " << EquationMessage(check, language) << '\n';
  std::string shown = text;
  for (char& c : shown) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') c = ' ';
  }
  out << "  " << shown << "\n  " << std::string(check.column, ' ') << "^\n";
}

std::optional<std::string> EvaluableEquation(const std::string& option, const std::string& value,
                                             const char* usage) {
  // The pointer stays null for --expr, which is why the option is tested again before a null is
  // treated as an unknown key.
  const GallerySurface* surface = option == "--surface" ? FindGallerySurface(value) : nullptr;
  if (option == "--surface" && surface == nullptr) {
    std::cerr << "sections-cli: no surface '" << value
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
