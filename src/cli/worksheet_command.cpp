/*
 * Makes a PDF page from a list of section steps. Parsing and checking come first, and a refusal
 * there returns 2 before anything is drawn. The steps are then drawn on a recording canvas, whose
 * recorded drawing supplies both the page's picture and the families that get an atlas. A fault
 * while drawing is carried along as a status, so the file is still made and saved.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QLocale>

#include "cli/commands.h"
#include "cli/drawing_command.h"
#include "cli/scale_arguments.h"
#include "cli/text_fonts.h"
#include "io/save_file.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/picture_texts.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/worksheet.h"

namespace sections::cli {

const char* const kWorksheetUsage =
    "usage: sections-cli worksheet --scale N [--frequency F] [--resolution R]\n"
    "         [--sweep x|y|z]... [--section AXIS:OFFSET]...\n"
    "         [--expr EQUATION | --surface KEY] [--lesson FILE.sections]\n"
    "         [--lang ru|en] [--smooth] [--landscape] [--atlas] -o FILE.pdf\n"
    "  prints the section window's picture, drawn as render draws it, on a page\n"
    "  in paper colours: a title, the equation, the parameters, the picture and\n"
    "  the legend of the families drawn, in the language of --lang (default en).\n"
    "  --atlas adds the atlas of each family drawn on the following pages.\n"
    "  --smooth draws the section curves as smooth curves.\n"
    "  The page is upright, or on its side with --landscape; it is Letter where\n"
    "  the first of LC_ALL, LC_PAPER and LANG that is set names a country that\n"
    "  prints on Letter (en_US, fr_CA, es_MX, ...), A4 everywhere else.\n";

namespace {

struct WorksheetOptions {
  DrawingCommand Command;
  std::vector<DrawStep> Steps;
  bool Landscape = false;
  bool Atlas = false;
};

std::optional<WorksheetOptions> ParseWorksheetOptions(const std::vector<std::string>& args) {
  WorksheetOptions options;
  const auto own = [&options](const std::string& option, const std::string& value,
                              std::string& why) {
    return ParseStepOption(option, value, options.Steps, why);
  };
  // The flags are passed as pointers into options, and own captures it by reference, so one call
  // fills the whole structure. Smooth is the one flag here that lives in Command.
  if (!ParseDrawingCommand(args, kWorksheetUsage, options.Command, own,
                           {{"--landscape", &options.Landscape},
                            {"--atlas", &options.Atlas},
                            {"--smooth", &options.Command.Smooth}}))
    return std::nullopt;
  // Output has its value only after the parse above, so the format check has to follow it.
  if (PictureFormatOf(options.Command.Output) != PictureFormat::Pdf) {
    RefuseUsage("the worksheet is a PDF file: -o must end in .pdf", kWorksheetUsage);
    return std::nullopt;
  }
  if (options.Atlas && options.Steps.empty()) {
    RefuseUsage("--atlas shows the families drawn: give a --sweep or --section", kWorksheetUsage);
    return std::nullopt;
  }
  return options;
}

}  // namespace

// The section window's picture at its design size on a page, and with --atlas the atlas of each
// family drawn. An arithmetic fault ends the drawing where it occurs; what is drawn so far is
// still written.
int RunWorksheet(const std::vector<std::string>& given) {
  // The parser sees only the list returned here, not given itself.
  const std::optional<std::vector<std::string>> args = WithLessonOptions(given, kWorksheetUsage);
  if (!args) return 2;
  const std::optional<WorksheetOptions> options = ParseWorksheetOptions(*args);
  if (!options) return 2;
  const DrawingCommand& command = options->Command;
  // One fixed size serves the layout, the canvas, the section states and the sheet; they must
  // agree for the picture to fit its page.
  const ClientSize size{kDesignClientWidth, kDesignClientHeight};
  const std::optional<Layout> layout = DrawingLayout(command.Drawing, size);
  if (!layout) return 2;
  // Steps are checked before the GUI application starts, so a refused step costs no start-up.
  if (!CheckSteps(*layout, command.Drawing.Scale, options->Steps)) return 2;

  // Declared before the canvas and the sheet, so it outlives both and the fonts stay available
  // until the PDF is made.
  const TextFonts fonts;
  // Recording must be on because canvas.Drawing() is read below, for the sheet and again for the
  // families.
  Canvas canvas(size.Width, size.Height, Canvas::Recording::On);
  DrawBox(canvas, *layout);
  SectionState state = DrawingState(command, size, *layout);
  SectionObserver observer;
  int status = DrawUntilFault([&] { DrawSteps(options->Steps, state, canvas, observer); });
  Worksheet sheet = SectionWorksheet(command.Language, command.Typed, command.Drawing.Scale,
                                     command.Drawing.Frequency, command.Drawing.Resolution,
                                     canvas.Drawing(), QSize(size.Width, size.Height));
  if (command.Smooth) sheet.Curves = CurveForm::Smooth;
  // After a fault in the main picture no atlas is tried, and the sheet goes out with the picture
  // alone.
  if (options->Atlas && status == 0) {
    // The atlases get a newly built state instead of the one the steps were drawn with; the
    // families share it in turn.
    SectionState atlasState = DrawingState(command, size, *layout);
    // Each atlas is added as soon as it is finished: if the second of three families faults, the
    // first stays in the sheet and the third is not tried.
    status = DrawUntilFault([&] {
      for (const Axis axis : FamiliesDrawn(canvas.Drawing()))
        sheet.Atlases.push_back(FamilyAtlas(command.Language, command.Typed, atlasState, axis));
    });
  }
  const QByteArray pdf =
      WorksheetPdf(sheet, WorksheetPageLayout(PaperOf(PaperLocale()), options->Landscape
                                                                          ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait));
  // The view borrows the bytes of pdf, which lives until the return. Its length is given
  // explicitly because PDF data may hold zero bytes.
  return Written(command,
                 SaveFile(command.Output,
                          std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))),
                 status);
}

}  // namespace sections::cli
