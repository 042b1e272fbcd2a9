/*
 * Turns a recorded picture into the command line that draws it again. RecipeOf takes the last
 * marked picture of a canvas, and StepsOf folds its section marks into sweeps and single sections,
 * with WholeFamilyAt deciding where a run is a full sweep. RenderCommandLine then writes the
 * recipe out, streaming the steps through operator<< and passing free text through ShellWord.
 * AtlasCommandLine does the same for an atlas recipe, which has no steps.
 */
#include "sections/recipe.h"

#include <charconv>
#include <ostream>
#include <sstream>
#include <string_view>

#include "sections/sweep.h"

namespace sections {

namespace {

// Shifts a capital to its small letter by the distance between the two alphabets ('Y' to 'y'), so
// it relies on AxisLetter giving a capital.
char AxisWord(Axis axis) {
  return static_cast<char>(AxisLetter(axis) - 'A' + 'a');
}

// The word as a POSIX shell reads it back: as it is when it holds only characters no shell
// treats specially, else in single quotes.
std::string ShellWord(const std::string& word) {
  // An empty word counts as not plain and becomes '', since unquoted it would vanish from the
  // command line and shift the arguments after it.
  bool plain = !word.empty();
  for (const char c : word) {
    // Spelled out as ASCII ranges so that the locale has no say; bytes of non-ASCII UTF-8 fall
    // outside them and cause quoting.
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: a'b becomes 'a'\''b'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// How many sections, from position at on, are the whole family of axis as its sweep draws it
// alone; 0 when they are not.
std::size_t WholeFamilyAt(const std::vector<DisplayList::SectionMark>& sections, std::size_t at,
                          const Layout& layout, int frequency) {
  const DisplayList::SectionMark& first = sections[at];
  // Integer division: 40 pixels per unit at frequency 3 give a step of 13. A frequency below 1 or
  // above UnitPx gives 0 and is turned away below, as the loop would never advance with it.
  const int step = frequency >= 1 ? layout.UnitPx / frequency : 0;
  if (step < 1) return 0;
  const int reach = layout.UnitPx * SweepCount(layout, first.Axis);
  std::size_t count = 0;
  // With UnitPx 40, a sweep count of 5 and frequency 2, the offsets run from -200 to 200 by 20,
  // which is 21 marks. All must be present, in this order and in the sweep's colour; one missing
  // or different mark makes the answer 0, never a partial count.
  for (int offset = -reach; offset <= reach; offset += step, ++count) {
    if (at + count >= sections.size()) return 0;
    const DisplayList::SectionMark expected{first.Axis, offset, SweepColor(first.Axis)};
    if (!(sections[at + count] == expected)) return 0;
  }
  return count;
}

}  // namespace

std::string LanguageWord(MessageLanguage language) {
  return language == MessageLanguage::Russian ? "ru" : "";
}

std::string NumberWord(double value) {
  char text[64];
  // The shortest form of a double fits well within 64 characters, so the error code is not looked
  // at. to_chars writes no terminating zero, hence the string built from the range.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::ostream& operator<<(std::ostream& out, const DrawStep& step) {
  if (const auto* sweep = std::get_if<SweepStep>(&step)) {
    return out << "--sweep " << AxisWord(sweep->SweepAxis);
  }
  const auto& section = std::get<SectionStep>(step);
  return out << "--section " << AxisWord(section.SectionAxis) << ':' << section.Offset;
}

std::vector<DrawStep> StepsOf(const std::vector<DisplayList::SectionMark>& sections,
                              const Layout& layout, int frequency) {
  std::vector<DrawStep> steps;
  for (std::size_t at = 0; at < sections.size();) {
    // Tried afresh at each position, so a single section drawn before a full sweep gives two
    // steps. If no family starts here, only one mark is consumed and the next may still begin one.
    if (const std::size_t family = WholeFamilyAt(sections, at, layout, frequency); family > 0) {
      steps.emplace_back(SweepStep{sections[at].Axis});
      at += family;
    } else {
      steps.emplace_back(SectionStep{sections[at].Axis, sections[at].Offset});
      ++at;
    }
  }
  return steps;
}

RenderRecipe RecipeOf(const Canvas& canvas, const std::string& expr, int frequency,
                      int resolution) {
  const MarkedPicture picture = LastMarkedPicture(canvas.Drawing());
  // Filled by position in the order of RenderRecipe's fields: the steps, view and language start
  // empty, and Smooth keeps its default.
  RenderRecipe recipe{
      expr, picture.Scale, canvas.Width(), canvas.Height(), frequency, resolution, {}, std::nullopt,
      {}};
  // A layout is computed only for a scale this canvas can hold; otherwise, as with scale 0 for no
  // box, the recipe is returned without steps.
  if (picture.Scale >= 1 &&
      picture.Scale <= LargestDrawableScale(canvas.Width(), canvas.Height())) {
    const Layout layout = ComputeLayout(picture.Scale, canvas.Width(), canvas.Height());
    recipe.Steps = StepsOf(picture.Sections, layout, frequency);
  }
  return recipe;
}

std::string RenderCommandLine(const RenderRecipe& recipe, const std::string& output) {
  std::string line = "sections-cli render --scale " + std::to_string(recipe.Scale);
  if (recipe.Width != kDesignClientWidth || recipe.Height != kDesignClientHeight) {
    line += " --size " + std::to_string(recipe.Width) + 'x' + std::to_string(recipe.Height);
  }
  line += " --frequency " + std::to_string(recipe.Frequency) + " --resolution " +
          std::to_string(recipe.Resolution) + " --expr " + ShellWord(recipe.Expr);
  std::ostringstream steps;
  for (const DrawStep& step : recipe.Steps) steps << ' ' << step;
  if (!recipe.Language.empty()) steps << " --lang " << recipe.Language;
  line += steps.str();
  if (const std::optional<ViewAngles>& view = recipe.View) {
    // NumberWord writes a decimal point in any locale, so the comma can only be the separator
    // between the two angles.
    line += " --view " + NumberWord(view->Azimuth) + ',' + NumberWord(view->Elevation);
    if (view->Zoom != 1) line += " --zoom " + NumberWord(view->Zoom);
    if (view->Perspective) line += " --perspective";
  }
  if (recipe.Smooth) line += " --smooth";
  return line + " -o " + ShellWord(output);
}

std::string AtlasCommandLine(const AtlasRecipe& recipe, const std::string& output) {
  std::string line = "sections-cli atlas --scale " + std::to_string(recipe.Scale) +
                     " --frequency " + std::to_string(recipe.Frequency) + " --resolution " +
                     std::to_string(recipe.Resolution) + " --axis " + AxisWord(recipe.Axis) +
                     " --expr " + ShellWord(recipe.Expr);
  // Tests whether an offset is present, not its value: offset 0 is the section through the origin
  // and is written too.
  if (recipe.Section) line += " --section " + std::to_string(*recipe.Section);
  if (!recipe.Language.empty()) line += " --lang " + recipe.Language;
  if (recipe.Smooth) line += " --smooth";
  return line + " -o " + ShellWord(output);
}

}  // namespace sections
