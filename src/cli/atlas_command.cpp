#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/equation_argument.h"
#include "cli/scale_arguments.h"
#include "cli/text_fonts.h"
#include "expr/evaluator.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/flat_view.h"
#include "sections/section_state.h"
#include "sections/sweep.h"

namespace sections::cli {

namespace {

constexpr const char* kUsage =
    "usage: sections-cli atlas --scale N --frequency F [--resolution R] --axis x|y|z\n"
    "                         [--expr EQUATION | --surface KEY] -o FILE.png\n"
    "  draws every section of the family that the section window's sweep of the axis draws,\n"
    "  each in true shape on its own plane, labelled with its h, in a grid of small views.\n"
    "  Defaults: R 1, the sample surface.\n";

// The side of one view of the atlas, in pixels.
constexpr int kCellSide = 200;

struct AtlasOptions {
  DrawingParameters Drawing{.Scale = 0, .Frequency = 0, .Resolution = 1};
  std::optional<Axis> Family;
  std::string Expr = kSampleSurfaceExpr;
  std::string Output;
};

std::optional<AtlasOptions> ParseAtlasOptions(const std::vector<std::string>& args) {
  const auto refuse = [](const std::string& why) -> std::optional<AtlasOptions> {
    std::cerr << "sections-cli: " << why << "\n" << kUsage;
    return std::nullopt;
  };
  AtlasOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return refuse("'" + option + "' needs a value");
    const std::string& value = args[++i];
    std::string why;
    if (ParseDrawingOption(option, value, options.Drawing, why)) {
      if (!why.empty()) return refuse(why);
    } else if (option == "--axis") {
      options.Family = ParseAxis(value);
      if (!options.Family) return refuse("--axis takes x, y or z");
    } else if (option == "--expr" || option == "--surface") {
      const std::optional<std::string> evaluable = EvaluableEquation(option, value, kUsage);
      if (!evaluable) return std::nullopt;
      options.Expr = *evaluable;
    } else if (option == "-o") {
      options.Output = value;
    } else {
      return refuse("unknown option '" + option + "'");
    }
  }
  if (options.Drawing.Scale == 0) return refuse("--scale N is required");
  if (options.Drawing.Frequency == 0) return refuse("--frequency F is required");
  if (!options.Family) return refuse("--axis x|y|z is required");
  if (options.Output.empty()) return refuse("-o FILE.png is required");
  return options;
}

}  // namespace

// The atlas of one family at the section window's design size: one view per section of the
// sweep, row by row. An arithmetic fault ends the drawing where it occurs; the views drawn so
// far are still written.
int RunAtlas(const std::vector<std::string>& args) {
  const std::optional<AtlasOptions> options = ParseAtlasOptions(args);
  if (!options) return 2;
  const ClientSize size{kDesignClientWidth, kDesignClientHeight};
  if (!CheckDrawable(options->Drawing.Scale, size)) return 2;
  const Layout layout = ComputeLayout(options->Drawing.Scale, size.Width, size.Height);
  if (options->Drawing.Frequency < 1 || options->Drawing.Frequency > layout.UnitPx) {
    std::cerr << "sections-cli: the frequency must be from 1 to " << layout.UnitPx
              << " for N = " << options->Drawing.Scale << "\n";
    return 2;
  }
  const TextFonts fonts;

  SectionState state;
  state.ScaleN = options->Drawing.Scale;
  state.Resolution = options->Drawing.Resolution;
  state.Frequency = options->Drawing.Frequency;
  state.SurfaceExpr = options->Expr;
  state.Layout = layout;
  const std::vector<int> offsets =
      SweepOffsets(layout, *options->Family, options->Drawing.Frequency);
  const int columns = AtlasColumns(static_cast<int>(offsets.size()));
  const int rows = (static_cast<int>(offsets.size()) + columns - 1) / columns;
  Canvas canvas(columns * kCellSide, rows * kCellSide);
  int status = 0;
  try {
    DrawAtlas(state, canvas, *options->Family, offsets, kCellSide);
  } catch (const ArithmeticError& error) {
    std::cerr << "sections-cli: arithmetic fault while drawing: " << error.what() << "\n";
    status = 3;
  }
  if (const std::string why = canvas.SavePng(options->Output); !why.empty()) {
    std::cerr << "sections-cli: cannot write '" << options->Output << "': " << why << "\n";
    return 1;
  }
  return status;
}

}  // namespace sections::cli
