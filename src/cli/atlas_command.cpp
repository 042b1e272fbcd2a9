/*
 * Draws either the grid of a family's sections or one section alone, and writes it as a picture
 * file. The arguments are parsed and checked first, and a refusal returns 2 before anything is
 * drawn. One drawing state then serves both the drawing and the descriptions printed to stdout.
 * Last, the caption and a command line that repeats the picture are put together and handed over
 * with the canvas and the drawing's status.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/drawing_command.h"
#include "cli/scale_arguments.h"
#include "cli/text_fonts.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"
#include "sections/flat_view.h"
#include "sections/picture_texts.h"
#include "sections/recipe.h"
#include "sections/section_state.h"

namespace sections::cli {

const char* const kAtlasUsage =
    "usage: sections-cli atlas --scale N --frequency F [--resolution R]\n"
    "         --axis x|y|z [--expr EQUATION | --surface KEY] [--section OFFSET]\n"
    "         [--describe] [--lang ru|en] [--smooth] -o FILE.png|FILE.svg|FILE.pdf\n"
    "  draws every section of the family that the section window's sweep of the\n"
    "  axis draws, each in true shape on its own plane, labelled with its h, in a\n"
    "  grid of small views, with the equation and the parameters in a strip under\n"
    "  it; --section draws the one section at OFFSET pixels (h times the unit\n"
    "  length) alone, as the explorer shows it, its h over it and what it consists\n"
    "  of under it.\n"
    "  --describe prints what the explorer finds each section drawn to consist\n"
    "  of, a line each: z=0.500 closed 1.\n"
    "  --lang chooses the language of the words the picture carries (default en).\n"
    "  Defaults: R 1, the sample surface.\n"
    "  The file's name chooses the format: .svg and .pdf are vector pictures,\n"
    "  any other name a PNG of its pixels. --smooth draws their section curves\n"
    "  as smooth curves (the PNG is the same).\n";

namespace {

struct AtlasOptions {
  // The frequency has no default here: it must be given.
  DrawingCommand Command;
  // Empty until --axis is read; ParseAtlasOptions refuses a command line that leaves it so.
  std::optional<Axis> Family;
  // Empty means the whole family. An offset of 0 is a real section, so it could not stand for "not
  // given".
  std::optional<int> Section;
  bool Describe = false;
};

std::optional<AtlasOptions> ParseAtlasOptions(const std::vector<std::string>& args) {
  AtlasOptions options;
  // Handles the options that only this command has. False means that the option is not one of
  // them; a bad value still returns true, with the reason left in why.
  const auto own = [&options](const std::string& option, const std::string& value,
                              std::string& why) {
    if (option == "--axis") {
      options.Family = ParseAxis(value);
      if (!options.Family) why = "--axis takes x, y or z";
    } else if (option == "--section") {
      options.Section = ParseInteger(value);
      if (!options.Section) why = "--section takes an offset in pixels, e.g. -26";
    } else {
      return false;
    }
    return true;
  };
  // The flags are passed as pointers into options, and own captures it by reference, so options
  // has to outlive this call.
  if (!ParseDrawingCommand(
          args, kAtlasUsage, options.Command, own,
          {{"--describe", &options.Describe}, {"--smooth", &options.Command.Smooth}}))
    return std::nullopt;
  // Only the first thing missing is reported: with neither option given, the message names
  // --frequency.
  const char* missing = !options.Command.Drawing.FrequencyGiven ? "--frequency F is required"
                        : !options.Family                       ? "--axis x|y|z is required"
                                                                : nullptr;
  if (missing != nullptr) {
    RefuseUsage(missing, kAtlasUsage);
    return std::nullopt;
  }
  return options;
}

}  // namespace

// The atlas of one family at the section window's design size: one view per section of the
// sweep, row by row; or the explorer's view of one section. An arithmetic fault ends the
// drawing where it occurs; the views drawn so far are still written.
int RunAtlas(const std::vector<std::string>& args) {
  const std::optional<AtlasOptions> options = ParseAtlasOptions(args);
  if (!options) return 2;
  const DrawingCommand& command = options->Command;
  const Axis axis = *options->Family;
  const ClientSize size{kDesignClientWidth, kDesignClientHeight};
  const std::optional<Layout> layout = DrawingLayout(command.Drawing, size);
  if (!layout) return 2;
  // The offset can be checked only once the layout is known, since its bounds depend on the layout
  // as well as on the scale and the axis.
  if (options->Section &&
      !CheckSectionOffset(*layout, command.Drawing.Scale, axis, *options->Section))
    return 2;
  const TextFonts fonts;

  SectionState state = DrawingState(command, size, *layout);
  const std::vector<int> offsets = SweepOffsets(*layout, axis, command.Drawing.Frequency);
  const int columns = AtlasColumns(static_cast<int>(offsets.size()));
  // Rounds up, so that a partly filled last row still gets its space: 10 sections in 4 columns
  // make (10 + 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(offsets.size()) + columns - 1) / columns;
  // Recorded for the vector formats.
  Canvas canvas = options->Section ? Canvas(kFlatViewSide, kFlatViewSide, Canvas::Recording::On)
                                   : Canvas(columns * kAtlasCellSide, rows * kAtlasCellSide,
                                            Canvas::Recording::On);
  const int status = DrawUntilFault([&] {
    if (options->Section) {
      DrawFlatView(state, canvas, FlatViewFrame(*layout, axis), axis, *options->Section);
      // The description is read from the state, so it has to follow the drawing that leaves its
      // section there.
      if (options->Describe) std::cout << DescribeSection(state.LastSection) << '\n';
    } else {
      DrawAtlas(state, canvas, axis, offsets, kAtlasCellSide);
      if (!options->Describe) return;
      // Descriptions come after the whole atlas is drawn and find each section anew, in sweep
      // order, because LastSection holds just one.
      for (const int offset : offsets)
        std::cout << DescribeSection(ExplorerSection(state, axis, offset)) << '\n';
    }
  });
  // The recipe keeps Section optional, so the recorded command line can tell a single view from an
  // atlas.
  const AtlasRecipe recipe{command.Typed,
                           command.Drawing.Scale,
                           command.Drawing.Frequency,
                           command.Drawing.Resolution,
                           axis,
                           options->Section,
                           LanguageWord(command.Language),
                           command.Smooth};
  // The cast makes this a floating-point division: offset -26 at 52 pixels a unit gives h = -0.5,
  // where integers would give 0.
  PictureCaption caption =
      options->Section
          ? ExplorerViewCaption(command.Language, axis,
                                static_cast<double>(*options->Section) / layout->UnitPx,
                                state.LastSection.Class)
          : AtlasPictureCaption(command.Language, command.Typed, command.Drawing.Scale,
                                command.Drawing.Frequency, command.Drawing.Resolution, axis);
  // A section that faulted has no description to give.
  if (status != 0) caption.Description.clear();
  const PictureInfo info{command.Typed, AtlasCommandLine(recipe, FileNameOf(command.Output)),
                         caption};
  // The status goes along with the picture, so a file written after a fault does not hide that
  // fault.
  return WritePicture(command, canvas, info, status);
}

}  // namespace sections::cli
