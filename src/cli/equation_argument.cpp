/*
 * Turns the value of --expr or --surface into text for the evaluator: a gallery key is replaced by
 * its equation, then both kinds pass the same check.
 */
#include "cli/equation_argument.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "cli/arguments.h"
#include "sections/gallery.h"

namespace sections::cli {

std::optional<std::string> EvaluableEquation(const std::string& option, const std::string& value,
                                             const char* usage) {
  const GallerySurface* surface = option == "--surface" ? FindGallerySurface(value) : nullptr;
  if (option == "--surface" && surface == nullptr) {
    std::cerr << "sections-cli: no surface '" << Escaped(value)
              << "' in the gallery (sections-cli gallery lists them)\n"
              << usage;
    return std::nullopt;
  }
  // An unknown key has returned above, so a null surface here means that value is itself the
  // equation.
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
