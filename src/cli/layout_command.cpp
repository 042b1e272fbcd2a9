/*
 * Prints the layout computed for a scale and client size, a name and a value on each line, once
 * the arguments have passed their checks.
 */
#include <iostream>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/scale_arguments.h"
#include "scene/layout.h"
#include "sections/sweep.h"

namespace sections::cli {

const char* const kLayoutUsage =
    "usage: sections-cli layout N [WIDTH HEIGHT]   (N >= 2, default size 795 x 548)\n";

namespace {

int UsageError(const std::string& why) {
  return RefuseUsage(why, kLayoutUsage);
}

}  // namespace

int RunLayout(const std::vector<std::string>& args) {
  // Width and height come together or not at all, so two arguments are refused as too few.
  if (args.size() != 1 && args.size() != 3)
    return UsageError(std::string(args.size() > 3 ? "too many" : "too few") +
                      " arguments: layout takes N or N WIDTH HEIGHT");
  const std::optional<int> n = ParseInteger(args[0]);
  if (!n || *n < kSmallestScale)
    return UsageError("N must be a whole number of at least " + std::to_string(kSmallestScale));
  ClientSize size{kDesignClientWidth, kDesignClientHeight};
  if (args.size() == 3) {
    const std::optional<ClientSize> given = ParseClientSize(args[1], args[2]);
    if (!given) return UsageError(kSizeRule);
    size = *given;
  }
  // Needs the final size, given or default, and comes before ComputeLayout so that a scale refused
  // for that size is never laid out; 2 is the status of a usage error.
  if (!CheckDrawable(*n, size)) return 2;

  const Layout l = ComputeLayout(*n, size.Width, size.Height);
  std::cout << "CountX " << l.CountX << "\nCountY " << l.CountY << "\nCountZ " << l.CountZ
            << "\nOriginX " << l.OriginX << "\nOriginY " << l.OriginY << "\nPlaneLeft "
            << l.PlaneLeft << "\nPlaneTop " << l.PlaneTop << "\nPlaneRight " << l.PlaneRight
            << "\nPlaneBottom " << l.PlaneBottom << "\nUnitPx " << l.UnitPx << "\n";
  return 0;
}

}  // namespace sections::cli
