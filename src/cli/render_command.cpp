#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "cli/equation_argument.h"
#include "cli/scale_arguments.h"
#include "cli/text_fonts.h"
#include "expr/evaluator.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"
#include "sections/gallery.h"
#include "sections/recipe.h"
#include "sections/section_state.h"
#include "sections/section_view.h"
#include "sections/sweep.h"

namespace sections::cli {

namespace {

constexpr const char* kUsage =
    "usage: sections-cli render --scale N [--size WIDTHxHEIGHT] [--frequency F] [--resolution R]\n"
    "                          [--sweep x|y|z]... [--section AXIS:OFFSET]...\n"
    "                          [--expr EQUATION | --surface KEY] [--describe]\n"
    "                          -o FILE.png|FILE.svg|FILE.pdf\n"
    "  --sweep draws a whole family of sections as the section window's command does;\n"
    "  --section draws one section at OFFSET pixels (h times the unit length);\n"
    "  both run in the order given, over the box. Defaults: F 1, R 1, the sample surface.\n"
    "  EQUATION is an expression F (the surface F = 0) or an equation with one '=' in it;\n"
    "  KEY names a surface of the gallery (sections-cli gallery).\n"
    "  --describe prints what each section drawn consists of, a line each: z=0.500 closed 1.\n"
    "  The file's name chooses the format: .svg and .pdf are vector pictures at the window's\n"
    "  geometry, any other name a PNG of its pixels.\n";

struct RenderOptions {
  DrawingParameters Drawing;
  ClientSize Size{kDesignClientWidth, kDesignClientHeight};
  std::string Expr = kSampleSurfaceExpr;
  std::vector<DrawStep> Steps;
  std::string Output;
  bool Describe = false;
};

// "AXIS:OFFSET", the offset a whole number of pixels.
std::optional<SectionStep> ParseSection(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<Axis> axis = ParseAxis(text.substr(0, colon));
  const std::optional<int> offset = ParseInteger(text.substr(colon + 1));
  if (!axis || !offset) return std::nullopt;
  return SectionStep{*axis, *offset};
}

// The options, or nothing after writing why and the usage line to stderr.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
  const auto refuse = [](const std::string& why) -> std::optional<RenderOptions> {
    std::cerr << "sections-cli: " << why << "\n" << kUsage;
    return std::nullopt;
  };
  RenderOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--describe") {
      options.Describe = true;
      continue;
    }
    if (i + 1 >= args.size()) return refuse("'" + option + "' needs a value");
    const std::string& value = args[++i];
    std::string why;
    if (ParseDrawingOption(option, value, options.Drawing, why)) {
      if (!why.empty()) return refuse(why);
    } else if (option == "--size") {
      const std::optional<ClientSize> size = ParseClientSize(value);
      if (!size) return refuse(std::string("--size is WIDTHxHEIGHT; ") + kSizeRule);
      options.Size = *size;
    } else if (option == "--sweep") {
      const std::optional<Axis> axis = ParseAxis(value);
      if (!axis) return refuse("--sweep takes x, y or z");
      options.Steps.push_back(SweepStep{*axis});
    } else if (option == "--section") {
      const std::optional<SectionStep> section = ParseSection(value);
      if (!section) return refuse("--section takes AXIS:OFFSET, e.g. x:-26");
      options.Steps.push_back(*section);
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
  if (options.Output.empty()) return refuse("-o FILE is required");
  return options;
}

// What the layout allows besides the scale: the frequency up to one section per pixel, and
// single sections within the box. Writes why to stderr when not.
bool CheckAgainstLayout(const RenderOptions& options, const Layout& layout) {
  const int maxFrequency = layout.UnitPx;
  if (options.Drawing.Frequency < 1 || options.Drawing.Frequency > maxFrequency) {
    std::cerr << "sections-cli: the frequency must be from 1 to " << maxFrequency
              << " for N = " << options.Drawing.Scale << "\n";
    return false;
  }
  for (const DrawStep& step : options.Steps) {
    const SectionStep* section = std::get_if<SectionStep>(&step);
    if (section == nullptr) continue;
    const int reach = layout.UnitPx * SweepCount(layout, section->SectionAxis);
    if (section->Offset < -reach || section->Offset > reach) {
      std::cerr << "sections-cli: a " << AxisLetter(section->SectionAxis)
                << " section's offset must be from " << -reach << " to " << reach
                << " pixels for N = " << options.Drawing.Scale << "\n";
      return false;
    }
  }
  return true;
}

// Draws without a window; with describe, prints a line per section drawn.
class DescribingView final : public HeadlessView {
 public:
  explicit DescribingView(bool describe) : describe_(describe) {}
  void SectionDrawn(const SectionResult& result) override {
    if (describe_) std::cout << DescribeSection(result) << '\n';
  }

 private:
  bool describe_;
};

// The last component of a path.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Draws the steps in order as the section window's commands would.
void DrawSteps(const RenderOptions& options, SectionState& state, Canvas& canvas) {
  DescribingView view(options.Describe);
  for (const DrawStep& step : options.Steps) {
    if (const SweepStep* sweep = std::get_if<SweepStep>(&step)) {
      SetCommandFlag(state, SweepCommand(sweep->SweepAxis));
      RunSweep(state, canvas, view, sweep->SweepAxis);
    } else {
      const SectionStep& section = std::get<SectionStep>(step);
      DrawSingleSection(state, canvas, view, section.SectionAxis, section.Offset);
    }
  }
}

}  // namespace

// The section window's picture: the box as the hand-over draws it, then the sweeps and single
// sections asked for. An arithmetic fault ends the drawing where it occurs; the picture drawn
// so far is still written.
int RunRender(const std::vector<std::string>& args) {
  const std::optional<RenderOptions> options = ParseRenderOptions(args);
  if (!options) return 2;
  if (!CheckDrawable(options->Drawing.Scale, options->Size)) return 2;
  const Layout layout =
      ComputeLayout(options->Drawing.Scale, options->Size.Width, options->Size.Height);
  if (!CheckAgainstLayout(*options, layout)) return 2;

  const TextFonts fonts;

  // The drawing is recorded for the vector formats and for the command line that every file
  // carries.
  Canvas canvas(options->Size.Width, options->Size.Height, Canvas::Recording::On);
  DrawBox(canvas, layout);

  SectionState state;
  state.ClientWidth = options->Size.Width;
  state.ClientHeight = options->Size.Height;
  state.ScaleN = options->Drawing.Scale;
  state.Resolution = options->Drawing.Resolution;
  state.Frequency = options->Drawing.Frequency;
  state.SurfaceExpr = options->Expr;
  int status = 0;
  try {
    DrawSteps(*options, state, canvas);
  } catch (const ArithmeticError& error) {
    std::cerr << "sections-cli: arithmetic fault while drawing: " << error.what() << "\n";
    status = 3;
  }
  const RenderRecipe recipe = RecipeOf(canvas, options->Expr, options->Drawing.Frequency,
                                       options->Drawing.Resolution);
  const PictureInfo info{PictureTitle(options->Expr),
                         RenderCommandLine(recipe, FileNameOf(options->Output))};
  if (const std::string why = SavePicture(options->Output, canvas, info); !why.empty()) {
    std::cerr << "sections-cli: cannot write '" << options->Output << "': " << why << "\n";
    return 1;
  }
  return status;
}

}  // namespace sections::cli
