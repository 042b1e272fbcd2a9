#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "cli/drawing_command.h"
#include "cli/scale_arguments.h"
#include "cli/text_fonts.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"
#include "sections/gallery.h"
#include "sections/picture_texts.h"
#include "sections/recipe.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "space/camera.h"
#include "space/space_store.h"
#include "space/turned_view.h"

namespace sections::cli {

const char* const kRenderUsage =
    "usage: sections-cli render --scale N [--size WIDTHxHEIGHT] [--frequency F]\n"
    "         [--resolution R] [--sweep x|y|z]... [--section AXIS:OFFSET]...\n"
    "         [--expr EQUATION | --surface KEY] [--lesson FILE.sections] [--describe]\n"
    "         [--lang ru|en] [--smooth]\n"
    "         [--view AZIMUTH,ELEVATION [--zoom Z] [--perspective]]\n"
    "         -o FILE.png|FILE.svg|FILE.pdf\n"
    "  --sweep draws a whole family of sections as the section window does;\n"
    "  --section draws one section at OFFSET pixels (h times the unit length);\n"
    "  both run in the order given, over the box.\n"
    "  Defaults: F 1, R 1, the sample surface.\n"
    "  EQUATION is an expression F (the surface F = 0) or an equation with one\n"
    "  '=' in it; KEY names a surface of the gallery (sections-cli gallery).\n"
    "  --lesson draws a lesson file's surface and families (sections-cli lesson).\n"
    "  --describe prints what each section drawn consists of, a line each:\n"
    "  z=0.500 closed 1.\n"
    "  --view draws the turned view of the same sections instead, the box seen\n"
    "  from AZIMUTH degrees about the Z axis and ELEVATION (-90 to 90) above the\n"
    "  xy plane; --zoom enlarges it (0.25 to 8), --perspective in perspective.\n"
    "  --lang chooses the language of the equation, parameters and legend the\n"
    "  picture carries under and beside it (default en).\n"
    "  The file's name chooses the format: .svg and .pdf are vector pictures at\n"
    "  the window's geometry, any other name a PNG of its pixels. --smooth draws\n"
    "  their section curves as smooth curves (the PNG is the same).\n";

namespace {

struct RenderOptions {
  DrawingCommand Command;
  ClientSize Size{kDesignClientWidth, kDesignClientHeight};
  std::vector<DrawStep> Steps;
  bool Describe = false;
  std::optional<ViewAngles> View;
  double Zoom = 1;
  bool Perspective = false;
};

// A finite number, all of text.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "AZIMUTH,ELEVATION" in degrees, the elevation from -90 to 90.
std::optional<ViewAngles> ParseView(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const std::optional<double> azimuth = ParseNumber(text.substr(0, comma));
  const std::optional<double> elevation = ParseNumber(text.substr(comma + 1));
  if (!azimuth || !elevation || *elevation < -90 || *elevation > 90) return std::nullopt;
  Camera camera{0, *elevation};
  camera.Turn(*azimuth, 0);
  return ViewAngles{camera.Azimuth, camera.Elevation, 1, false};
}

// The options, or nothing after writing why and the usage line to stderr.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
  RenderOptions options;
  const auto own = [&options](const std::string& option, const std::string& value,
                              std::string& why) {
    if (ParseStepOption(option, value, options.Steps, why)) return true;
    if (option == "--size") {
      const std::optional<ClientSize> size = ParseClientSize(value);
      if (!size) why = std::string("--size is WIDTHxHEIGHT; ") + kSizeRule;
      if (size) options.Size = *size;
    } else if (option == "--view") {
      options.View = ParseView(value);
      if (!options.View)
        why = "--view takes AZIMUTH,ELEVATION in degrees, the elevation from -90 to 90";
    } else if (option == "--zoom") {
      const std::optional<double> zoom = ParseNumber(value);
      if (!zoom || *zoom < Camera::kMinZoom || *zoom > Camera::kMaxZoom)
        why = "--zoom takes a number from 0.25 to 8";
      if (zoom) options.Zoom = *zoom;
    } else {
      return false;
    }
    return true;
  };
  if (!ParseDrawingCommand(args, kRenderUsage, options.Command, own,
                           {{"--describe", &options.Describe},
                            {"--perspective", &options.Perspective},
                            {"--smooth", &options.Command.Smooth}})) {
    return std::nullopt;
  }
  if (!options.View && (options.Zoom != 1 || options.Perspective)) {
    RefuseUsage("--zoom and --perspective go with --view", kRenderUsage);
    return std::nullopt;
  }
  if (options.View) {
    options.View->Zoom = options.Zoom;
    options.View->Perspective = options.Perspective;
  }
  return options;
}

// Draws without a window, keeping each section's shape in store where there is one (for the
// turned view); with describe, prints a line per section drawn.
class DescribingObserver final : public SectionObserver {
 public:
  DescribingObserver(bool describe, const SectionState& state, SpaceSectionStore* store)
      : describe_(describe), state_(state), store_(store) {}
  void SectionFinished(const SectionResult& result) override {
    if (describe_) std::cout << DescribeSection(result) << '\n';
    if (store_) store_->KeepFinished(state_, result);
  }

 private:
  bool describe_;
  const SectionState& state_;
  SpaceSectionStore* store_;
};

}  // namespace

// The section window's picture: the box as the hand-over draws it, then the sweeps and single
// sections asked for. An arithmetic fault ends the drawing where it occurs; the picture drawn
// so far is still written.
int RunRender(const std::vector<std::string>& given) {
  const std::optional<std::vector<std::string>> args = WithLessonOptions(given, kRenderUsage);
  if (!args) return 2;
  const std::optional<RenderOptions> options = ParseRenderOptions(*args);
  if (!options) return 2;
  const DrawingCommand& command = options->Command;
  const std::optional<Layout> layout = DrawingLayout(command.Drawing, options->Size);
  if (!layout) return 2;
  if (!CheckSteps(*layout, command.Drawing.Scale, options->Steps)) return 2;

  const TextFonts fonts;

  // The drawing is recorded for the vector formats and for the command line that every file
  // carries; the sections' curves only for a vector file of the section window's picture, and
  // their shapes in space only for the turned view, so that a picture of the pixels holds no
  // section beyond the one being drawn.
  const bool curves = !options->View && PictureFormatOf(command.Output) != PictureFormat::Png;
  Canvas canvas(options->Size.Width, options->Size.Height,
                curves ? Canvas::Recording::On : Canvas::Recording::WithoutCurves);
  DrawBox(canvas, *layout);

  SectionState state = DrawingState(command, options->Size, *layout);
  state.KeepShape = curves || options->View;
  SpaceSectionStore store;
  DescribingObserver observer(options->Describe, state, options->View ? &store : nullptr);
  const int status = DrawUntilFault([&] { DrawSteps(options->Steps, state, canvas, observer); });
  RenderRecipe recipe =
      RecipeOf(canvas, command.Expr, command.Drawing.Frequency, command.Drawing.Resolution);
  recipe.View = options->View;
  recipe.Expr = command.Typed;
  recipe.Language = LanguageWord(command.Language);
  recipe.Smooth = command.Smooth;
  PictureInfo info{command.Typed, RenderCommandLine(recipe, FileNameOf(command.Output)),
                   SectionPictureCaption(command.Language, command.Typed, command.Drawing.Scale,
                                         command.Drawing.Frequency, command.Drawing.Resolution,
                                         FamiliesDrawn(canvas.Drawing()))};
  if (!options->View) return WritePicture(command, canvas, info, status);
  // The turned view fills the picture: no margins to say more in.
  info.Caption = {};

  // The turned view of the sections drawn, as the section window shows it.
  const ViewAngles& view = *options->View;
  const Camera camera{view.Azimuth, view.Elevation, view.Zoom, view.Perspective};
  const SpaceBox box = BoxOf(*layout);
  const TurnedScene scene{
      .Box = box,
      .Width = options->Size.Width,
      .Height = options->Size.Height,
      .Background = clGray,
      .Sections =
          store.Sections(LastMarkedPicture(canvas.Drawing()), state,
                         CurveTolerance(box, camera, options->Size.Width, options->Size.Height)),
      .Overlay = nullptr};
  const DisplayList drawing = DrawTurnedView(scene, camera);
  return WritePicture(command, drawing, QSize(options->Size.Width, options->Size.Height), info,
                      status);
}

}  // namespace sections::cli
