/*
 * Two small subcommands: one tests an equation and prints its evaluable form or the reason for its
 * refusal, the other lists the gallery's surfaces as tab-separated lines. Neither draws or keeps
 * any state.
 */
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "cli/equation_argument.h"
#include "expr/checker.h"
#include "sections/gallery.h"

namespace sections::cli {

namespace {

constexpr const char* kUsage =
    "usage: sections-cli check TEXT [--lang ru|en]\n"
    "  prints the evaluable form of the equation TEXT (zero on the surface), or why it is\n"
    "  refused, with a caret under the fault (exit status 2)\n";

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  std::optional<std::string> text;
  MessageLanguage language = MessageLanguage::English;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--lang" && i + 1 < args.size()) {
      // The increment consumes the language as well, so the loop does not take it for the equation
      // text. A repeated --lang replaces the earlier one.
      const std::optional<MessageLanguage> parsed = ParseLanguage(args[++i]);
      if (!parsed) {
        std::cerr << "sections-cli: --lang takes ru or en\n" << kUsage;
        return 2;
      }
      language = *parsed;
    } else if (!text) {
      text = args[i];
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (!text) {
    std::cerr << kUsage;
    return 2;
  }
  const EquationCheck check = CheckEquation(*text);
  if (!check.Accepted()) {
    // The refusal is this command's answer, so it goes to standard output; only usage errors go to
    // stderr. The status is 2 in both cases.
    PrintRefusal(std::cout, *text, check, language);
    return 2;
  }
  std::cout << check.evaluable << '\n';
  return 0;
}

int RunGallery(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::cerr << "usage: sections-cli gallery\n";
    return 2;
  }
  for (const GallerySurface& surface : Gallery())
    std::cout << surface.Key << '\t' << surface.Equation << '\t' << surface.English << '\n';
  return 0;
}

}  // namespace sections::cli
