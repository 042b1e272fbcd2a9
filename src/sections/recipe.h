#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/axis.h"
#include "expr/checker.h"
#include "scene/canvas.h"
#include "scene/display_list.h"
#include "scene/layout.h"

namespace sections {

// The drawing steps of sections-cli render: the whole family of an axis as its sweep draws it,
// or one section at an offset in pixels (h times UnitPx).
struct SweepStep {
  Axis SweepAxis;
  friend bool operator==(const SweepStep&, const SweepStep&) = default;
};
struct SectionStep {
  Axis SectionAxis;
  int Offset;
  friend bool operator==(const SectionStep&, const SectionStep&) = default;
};
using DrawStep = std::variant<SweepStep, SectionStep>;
std::ostream& operator<<(std::ostream& out, const DrawStep& step);

// The turned view that a picture shows instead of the oblique one, in degrees: the eye's azimuth
// about the Z axis and its elevation (sections-cli render --view), the zoom, and whether in
// perspective.
struct ViewAngles {
  double Azimuth = 0;
  double Elevation = 0;
  double Zoom = 1;
  bool Perspective = false;
  friend bool operator==(const ViewAngles&, const ViewAngles&) = default;
};

// The --lang word of a picture in language: "ru", or empty for English, the default.
std::string LanguageWord(MessageLanguage language);

// A number of a command line: the shortest text that reads back as the same double, in any
// locale.
std::string NumberWord(double value);

// Everything sections-cli render needs to draw a picture again.
struct RenderRecipe {
  std::string Expr;
  int Scale = 0;
  int Width = kDesignClientWidth;
  int Height = kDesignClientHeight;
  int Frequency = 1;
  int Resolution = 1;
  std::vector<DrawStep> Steps;
  std::optional<ViewAngles> View;  // the oblique view when empty
  // "ru" for a picture that speaks Russian; empty for English.
  std::string Language;
  // Its vector files draw the sections' curves smooth (--smooth).
  bool Smooth = false;
};

// The steps that draw these sections in this order, at frequency on this layout: a run of
// sections that is a whole family in its sweep's order and colour becomes one sweep step, every
// other section a section step.
std::vector<DrawStep> StepsOf(const std::vector<DisplayList::SectionMark>& sections,
                              const Layout& layout, int frequency);

// The recipe of the picture on a recording canvas since its last box: the box's scale, the
// canvas's size, the sections marked since, and the parameters given. Scale is 0 when the
// canvas shows no box.
RenderRecipe RecipeOf(const Canvas& canvas, const std::string& expr, int frequency, int resolution);

// The command line that draws the recipe into the file output ("sections-cli render --scale 5
// ... -o output"), every word quoted for a POSIX shell where it needs to be. The size is given
// only when it is not the section window's design size; a turned view as "--view AZIMUTH,ELEVATION"
// with "--zoom Z" when it is not 1 and "--perspective"; "--smooth" when the recipe says so.
std::string RenderCommandLine(const RenderRecipe& recipe, const std::string& output);

// Everything sections-cli atlas needs to draw a picture again: the atlas of the family of Axis,
// or with Section the explorer's view of the one section at that offset in pixels.
struct AtlasRecipe {
  std::string Expr;
  int Scale = 0;
  int Frequency = 1;
  int Resolution = 1;
  sections::Axis Axis = sections::Axis::Z;
  std::optional<int> Section;
  // "ru" for a picture that speaks Russian; empty for English.
  std::string Language;
  bool Smooth = false;  // --smooth
};

// The command line that draws the recipe into the file output ("sections-cli atlas --scale 5
// ... -o output"), quoted as RenderCommandLine quotes.
std::string AtlasCommandLine(const AtlasRecipe& recipe, const std::string& output);

}  // namespace sections
