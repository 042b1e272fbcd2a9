/*
 * Carries a drawing command from its arguments to a written file and an exit status. Control runs
 * in one order: ParseDrawingCommand fills a DrawingCommand, DrawingLayout turns its scale into a
 * layout or refuses, CheckSteps tests the steps against that layout, and DrawingState builds the
 * state that DrawSteps works on. DrawUntilFault wraps the drawing and yields a status, which
 * WritePicture passes on unless the file cannot be written. Refusals are reported where they are
 * found, so a caller only has to stop.
 */
#include "cli/drawing_command.h"

#include <iostream>

#include "cli/equation_argument.h"
#include "expr/evaluator.h"
#include "scene/canvas.h"
#include "scene/picture_file.h"
#include "sections/gallery.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections::cli {

bool ParseDrawingCommand(const std::vector<std::string>& args, const char* usage,
                         DrawingCommand& command, const OwnOption& own,
                         std::initializer_list<std::pair<std::string_view, bool*>> flags) {
  const auto refuse = [usage](const std::string& why) {
    RefuseUsage(why, usage);
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    bool* flag = nullptr;
    // Flags are matched before a value is looked for, so that in "--smooth -o a.svg" the first
    // word does not swallow "-o".
    for (const auto& [name, value] : flags) {
      if (option == name) flag = value;
    }
    if (flag != nullptr) {
      *flag = true;
      continue;
    }
    if (i + 1 >= args.size()) return refuse("'" + Escaped(option) + "' needs a value");
    // The next argument is the value whatever it looks like: "-o --smooth" names a file
    // "--smooth".
    const std::string& value = args[++i];
    std::string why;
    if (option == "--expr" || option == "--surface") {
      // EvaluableEquation has already written its message, so this path returns without going
      // through refuse, which would print a second one.
      const std::optional<std::string> evaluable = EvaluableEquation(option, value, usage);
      if (!evaluable) return false;
      // Expr is the form to evaluate and Typed the one to show; for --surface the latter is the
      // gallery's equation, not the key. A later --expr or --surface replaces both.
      command.Expr = *evaluable;
      const GallerySurface* surface = option == "--surface" ? FindGallerySurface(value) : nullptr;
      command.Typed = surface != nullptr ? std::string(surface->Equation) : value;
    } else if (option == "--lang") {
      const std::optional<MessageLanguage> language = ParseLanguage(value);
      if (!language) why = "--lang takes ru or en";
      if (language) command.Language = *language;
    } else if (option == "-o") {
      command.Output = value;
    } else if (!ParseDrawingOption(option, value, command.Drawing, why) &&
               !own(option, value, why)) {
      // own is asked only after ParseDrawingOption declines. A known option with a bad value has
      // to return true with why set, or it would be reported here as unknown.
      return refuse("unknown option '" + Escaped(option) + "'");
    }
    if (!why.empty()) return refuse(why);
  }
  // Required options can be checked only after the loop, since they may come in any order.
  if (command.Drawing.Scale == 0) return refuse("--scale N is required");
  if (command.Output.empty()) return refuse("-o FILE is required");
  return true;
}

namespace {

// "AXIS:OFFSET", the offset a whole number of pixels.
std::optional<SectionStep> ParseSection(const std::string& text) {
  // "x:-26" splits into "x" and "-26" and gives the x axis with offset -26.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<Axis> axis = ParseAxis(text.substr(0, colon));
  const std::optional<int> offset = ParseInteger(text.substr(colon + 1));
  if (!axis || !offset) return std::nullopt;
  return SectionStep{*axis, *offset};
}

}  // namespace

bool ParseStepOption(const std::string& option, const std::string& value,
                     std::vector<DrawStep>& steps, std::string& why) {
  // A refused value still returns true, because the option itself was recognised; only why tells
  // the caller that no step was added.
  if (option == "--sweep") {
    const std::optional<Axis> axis = ParseAxis(value);
    if (!axis) why = "--sweep takes x, y or z";
    if (axis) steps.push_back(SweepStep{*axis});
  } else if (option == "--section") {
    const std::optional<SectionStep> section = ParseSection(value);
    if (!section) why = "--section takes AXIS:OFFSET, e.g. x:-26";
    if (section) steps.push_back(*section);
  } else {
    return false;
  }
  return true;
}

bool CheckSteps(const Layout& layout, int n, const std::vector<DrawStep>& steps) {
  for (const DrawStep& step : steps) {
    // Sweeps carry no offset, so they pass unchecked. The first section out of range ends the
    // loop, which leaves one message on stderr.
    const SectionStep* section = std::get_if<SectionStep>(&step);
    if (section != nullptr && !CheckSectionOffset(layout, n, section->SectionAxis, section->Offset))
      return false;
  }
  return true;
}

void DrawSteps(const std::vector<DrawStep>& steps, SectionState& state, Canvas& canvas,
               SectionObserver& observer) {
  // All steps share one state and one canvas, so their order matters, and a fault in one leaves
  // the earlier ones on the canvas.
  for (const DrawStep& step : steps) {
    if (const SweepStep* sweep = std::get_if<SweepStep>(&step)) {
      SetCommandFlag(state, SweepCommand(sweep->SweepAxis));
      RunSweep(state, canvas, observer, sweep->SweepAxis);
    } else {
      // Whatever is not a sweep must be a section: a further kind of step would throw
      // std::bad_variant_access here, and CheckSteps would let it through.
      const SectionStep& section = std::get<SectionStep>(step);
      DrawSingleSection(state, canvas, observer, section.SectionAxis, section.Offset);
    }
  }
}

std::optional<Layout> DrawingLayout(const DrawingParameters& drawing, const ClientSize& size) {
  if (!CheckDrawable(drawing.Scale, size)) return std::nullopt;
  const Layout layout = ComputeLayout(drawing.Scale, size.Width, size.Height);
  // The upper limit is the layout's unit length, so the frequency cannot be checked before the
  // layout is computed.
  if (drawing.Frequency < 1 || drawing.Frequency > layout.UnitPx) {
    std::cerr << "sections-cli: the frequency must be from 1 to " << layout.UnitPx
              << " for N = " << drawing.Scale << "\n";
    return std::nullopt;
  }
  return layout;
}

bool CheckSectionOffset(const Layout& layout, int n, Axis axis, int offset) {
  // The reach is symmetric and includes both ends: a unit length of 40 and a count of 3 allow
  // offsets from -120 to 120.
  const int reach = layout.UnitPx * SweepCount(layout, axis);
  if (offset >= -reach && offset <= reach) return true;
  std::cerr << "sections-cli: a " << AxisLetter(axis) << " section's offset must be from " << -reach
            << " to " << reach << " pixels for N = " << n << "\n";
  return false;
}

SectionState DrawingState(const DrawingCommand& command, const ClientSize& size,
                          const Layout& layout) {
  SectionState state;
  state.ClientWidth = size.Width;
  state.ClientHeight = size.Height;
  state.Parameters.ScaleN = command.Drawing.Scale;
  state.Parameters.Resolution = command.Drawing.Resolution;
  state.Parameters.Frequency = command.Drawing.Frequency;
  // The state takes the evaluable form, not Typed. KeepShape is not set here; a caller that needs
  // the shapes sets it before drawing.
  state.Parameters.SurfaceExpr = command.Expr;
  state.Layout = layout;
  return state;
}

int DrawUntilFault(const std::function<void()>& draw) {
  try {
    draw();
  } catch (const ArithmeticError& error) {
    // Other exceptions pass through. Returning a status instead of exiting lets the caller still
    // write what was drawn.
    std::cerr << "sections-cli: arithmetic fault while drawing: " << error.what() << "\n";
    return 3;
  }
  return 0;
}

std::string FileNameOf(const std::string& path) {
  // "out/a.svg" gives "a.svg", and a path ending in a slash gives an empty name.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Written(const DrawingCommand& command, const std::string& why, int status) {
  // A failed write outranks the drawing's status: 3 becomes 1.
  if (why.empty()) return status;
  std::cerr << "sections-cli: cannot write '" << Escaped(command.Output) << "': " << why << "\n";
  return 1;
}

namespace {

// The info with the command's form of curves.
PictureInfo Drawn(const DrawingCommand& command, PictureInfo info) {
  // info is a copy, so the caller's stays as it was; without Smooth its own form of curves is
  // kept.
  if (command.Smooth) info.Curves = CurveForm::Smooth;
  return info;
}

}  // namespace

int WritePicture(const DrawingCommand& command, const Canvas& canvas, const PictureInfo& info,
                 int status) {
  return Written(command, SavePicture(command.Output, canvas, Drawn(command, info)), status);
}

int WritePicture(const DrawingCommand& command, const DisplayList& drawing, const QSize& size,
                 const PictureInfo& info, int status) {
  return Written(command, SavePicture(command.Output, drawing, size, Drawn(command, info)), status);
}

}  // namespace sections::cli
