#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/scale_arguments.h"
#include "common/axis.h"
#include "expr/checker.h"
#include "scene/layout.h"
#include "sections/recipe.h"
#include "sections/section_state.h"
#include "sections/sweep.h"

class QSize;

namespace sections {
class Canvas;
class SectionObserver;
struct DisplayList;
struct PictureInfo;
}  // namespace sections

namespace sections::cli {

// What every drawing command (render, atlas) takes: --scale, --frequency, --resolution,
// --expr or --surface, and -o.
struct DrawingCommand {
  DrawingParameters Drawing;
  std::string Expr = kSampleSurfaceExpr;
  // The equation as given (--expr) or as the gallery writes it (--surface): the picture's title.
  std::string Typed = "2*z=x^2-y^2";
  // --lang ru|en: the language of the words a picture says of itself.
  MessageLanguage Language = MessageLanguage::English;
  // --smooth, where the command takes it: the vector files' section curves smooth.
  bool Smooth = false;
  std::string Output;
};

// A command's own option with its value: false when it is none of the command's; otherwise
// taken, or refused with why set.
using OwnOption =
    std::function<bool(const std::string& option, const std::string& value, std::string& why)>;

// Reads args into command: an option named in flags takes no value and sets its flag; the
// common options are read here, every other option with its value by own. Requires --scale and
// -o. Returns false after RefuseUsage (or the equation's refusal) when the arguments are refused.
bool ParseDrawingCommand(const std::vector<std::string>& args, const char* usage,
                         DrawingCommand& command, const OwnOption& own,
                         std::initializer_list<std::pair<std::string_view, bool*>> flags = {});

// Whether option is --sweep x|y|z or --section AXIS:OFFSET, the steps of a picture, appended to
// steps in the order given; why is set when its value is refused.
bool ParseStepOption(const std::string& option, const std::string& value,
                     std::vector<DrawStep>& steps, std::string& why);

// The layout of the command's scale at size, once the scale can be drawn there and the
// frequency is from 1 to the unit length; or nothing after writing why to stderr.
std::optional<Layout> DrawingLayout(const DrawingParameters& drawing, const ClientSize& size);

// Whether a section of axis at offset pixels lies within the box of the layout at scale n; if
// not, writes why to stderr.
bool CheckSectionOffset(const Layout& layout, int n, Axis axis, int offset);

// Whether every section step lies within the box of the layout at scale n; if not, writes why to
// stderr.
bool CheckSteps(const Layout& layout, int n, const std::vector<DrawStep>& steps);

// Draws the steps in order as the section window's commands would, for observer to watch.
void DrawSteps(const std::vector<DrawStep>& steps, SectionState& state, Canvas& canvas,
               SectionObserver& observer);

// The state a drawing of the command starts from, at size on layout.
SectionState DrawingState(const DrawingCommand& command, const ClientSize& size,
                          const Layout& layout);

// Runs draw. An arithmetic fault ends the drawing where it occurs, is written to stderr and
// gives status 3; otherwise 0.
int DrawUntilFault(const std::function<void()>& draw);

// The last component of a path.
std::string FileNameOf(const std::string& path);

// Returns status when why is empty; otherwise 1 after writing to stderr that the command's
// output cannot be written, and why.
int Written(const DrawingCommand& command, const std::string& why, int status);

// Writes the picture into the command's output in the format of its extension (SavePicture).
// Returns status, or 1 after writing why to stderr when the file cannot be written.
int WritePicture(const DrawingCommand& command, const Canvas& canvas, const PictureInfo& info,
                 int status);
// The same for a picture that is a display list of that size alone.
int WritePicture(const DrawingCommand& command, const DisplayList& drawing, const QSize& size,
                 const PictureInfo& info, int status);

}  // namespace sections::cli
