/*
 * Answers two text queries without drawing: whether an equation is accepted, and which classic
 * surfaces exist. Results go to stdout, and so does the refusal of an equation, while misuse of
 * the command line goes through RefuseUsage to stderr. Both kinds of refusal return 2.
 */
#include <iostream>
#include <optional>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/equation_argument.h"
#include "expr/checker.h"
#include "sections/gallery.h"

namespace sections::cli {

const char* const kCheckUsage =
    "usage: sections-cli check TEXT [--lang ru|en]\n"
    "  prints the evaluable form of the equation TEXT (zero on the surface), or\n"
    "  why it is refused, with a caret under the fault (exit status 2)\n";

const char* const kGalleryUsage =
    "usage: sections-cli gallery\n"
    "  lists the classic surfaces, a line each: key, equation, English name\n";

int RunCheck(const std::vector<std::string>& args) {
  std::optional<std::string> text;
  MessageLanguage language = MessageLanguage::English;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--lang") {
      if (i + 1 >= args.size()) return RefuseUsage("'--lang' needs a value: ru or en", kCheckUsage);
      // Stepping past the value here keeps it from being taken as TEXT on the next round. If
      // --lang is repeated, the last one counts.
      const std::optional<MessageLanguage> parsed = ParseLanguage(args[++i]);
      if (!parsed)
        return RefuseUsage("--lang takes ru or en, not '" + Escaped(args[i]) + "'", kCheckUsage);
      language = *parsed;
    } else if (!text) {
      // Whatever is not --lang lands here, so an equation may begin with a minus sign, as in
      // -x^2+z=0.
      text = args[i];
    } else {
      return RefuseUsage(
          "too many arguments: check takes one TEXT, and '" + Escaped(args[i]) + "' is a second",
          kCheckUsage);
    }
  }
  if (!text) return RefuseUsage("too few arguments: no equation TEXT given", kCheckUsage);
  const EquationCheck check = CheckEquation(*text);
  if (!check.Accepted()) {
    // The language affects only this message; the evaluable form below is printed the same for
    // either.
    PrintRefusal(std::cout, *text, check, language);
    return 2;
  }
  std::cout << check.evaluable << '\n';
  return 0;
}

int RunGallery(const std::vector<std::string>& args) {
  if (!args.empty())
    return RefuseUsage("too many arguments: gallery takes none, not '" + Escaped(args[0]) + "'",
                       kGalleryUsage);
  // Tabs separate the fields, so equations and names may contain spaces.
  for (const GallerySurface& surface : Gallery())
    std::cout << surface.Key << '\t' << surface.Equation << '\t' << surface.English << '\n';
  return 0;
}

}  // namespace sections::cli
