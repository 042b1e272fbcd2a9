/*
 * Words the texts shown with a picture: captions, headings and the description of a section. A
 * function that depends on the language picks one constant word table through WordsOf and joins
 * its phrases with numbers, the equation as given and the family name, so a new phrase needs an
 * entry in both tables. FamiliesDrawn stands apart from language: it reads the section marks off a
 * recording and returns axes in the form that SectionPictureCaption takes for its legend.
 */
#include "sections/picture_texts.h"

#include <algorithm>

#include "sections/flat_frame.h"
#include "sections/section.h"
#include "sections/sweep.h"

namespace sections {

namespace {

// The words of a picture's caption.
struct CaptionWords {
  const char* Frequency;
  const char* Resolution;
  const char* Sections;  // the legend's heading
  const char* Worksheet;
  // An atlas's heading: these around the family's name.
  const char* AtlasBefore;
  const char* AtlasAfter;
  // What a section consists of; a count follows the last three.
  const char* NoSection;
  const char* OnePoint;
  const char* ClosedCurves;
  const char* OpenCurves;
  const char* Points;
  const char* Uncertain;  // places not decided
};

// Initialised by position, so the entries must follow the order of CaptionWords' fields in both
// tables. Phrases ending in a blank are joined directly to what follows, a family name or a count;
// without that blank the two would run together.
constexpr CaptionWords kRussianWords{
    "частота",           "коэффициент",         "сечения",     "Сечения поверхности",
    "Сечения ",          " в истинном виде",    "сечения нет", "сечение - точка",
    "замкнутых линий: ", "незамкнутых линий: ", "точек: ",     "неясных мест: "};
constexpr CaptionWords kEnglishWords{
    "frequency",       "coefficient",    "sections",   "Sections of the surface",
    "Sections ",       " in true shape", "no section", "the section is a point",
    "closed curves: ", "open curves: ",  "points: ",   "uncertain places: "};

const CaptionWords& WordsOf(MessageLanguage language) {
  return language == MessageLanguage::Russian ? kRussianWords : kEnglishWords;
}

// The same in both languages, so it needs no entry in the word tables.
std::string FamilyName(Axis axis) {
  return std::string(1, AxisLower(axis)) + " = h";
}

std::string ParametersLine(const CaptionWords& words, int scale, int frequency, int resolution) {
  return "N = " + std::to_string(scale) + ", " + words.Frequency + ' ' + std::to_string(frequency) +
         ", " + words.Resolution + ' ' + std::to_string(resolution);
}

}  // namespace

PictureCaption SectionPictureCaption(MessageLanguage language, const std::string& equation,
                                     int scale, int frequency, int resolution,
                                     const std::vector<Axis>& families) {
  const CaptionWords& words = WordsOf(language);
  PictureCaption caption;
  caption.Strip = {equation, ParametersLine(words, scale, frequency, resolution)};
  // With no families the heading is left unset too, so that no legend title stands over an empty
  // list.
  if (families.empty()) return caption;
  caption.LegendHeading = words.Sections;
  for (const Axis axis : families) caption.Legend.push_back({SweepColor(axis), FamilyName(axis)});
  return caption;
}

PictureCaption AtlasPictureCaption(MessageLanguage language, const std::string& equation, int scale,
                                   int frequency, int resolution, Axis axis) {
  const CaptionWords& words = WordsOf(language);
  PictureCaption caption;
  caption.Strip = {equation, ParametersLine(words, scale, frequency, resolution) + ", " +
                                 words.Sections + ' ' + FamilyName(axis)};
  caption.StripAdded = true;
  return caption;
}

PictureCaption ExplorerViewCaption(MessageLanguage language, Axis axis, double level,
                                   const SectionClass& shape) {
  PictureCaption caption;
  caption.Heading = FlatHeading(axis, level);
  caption.Description = ShapeDescription(language, shape);
  return caption;
}

std::string ShapeDescription(MessageLanguage language, const SectionClass& shape) {
  const CaptionWords& words = WordsOf(language);
  if (shape.Empty()) return words.NoSection;
  // Tested before the counts are listed, which would otherwise describe a lone point as "points:
  // 1".
  if (shape == SectionClass{0, 0, 1}) return words.OnePoint;
  std::string text;
  // Appends one count, skipping zero, and puts the comma in front only once something has been
  // written. Two open curves and one uncertain place thus give "open curves: 2, uncertain places:
  // 1", with no stray separator for the kinds left out.
  const auto part = [&text](const char* word, int count) {
    if (count <= 0) return;
    if (!text.empty()) text += ", ";
    text += word + std::to_string(count);
  };
  part(words.ClosedCurves, shape.Closed);
  part(words.OpenCurves, shape.Open);
  part(words.Points, shape.Points);
  part(words.Uncertain, shape.Uncertain);
  return text;
}

std::string WorksheetTitle(MessageLanguage language) {
  return WordsOf(language).Worksheet;
}

std::string AtlasHeading(MessageLanguage language, Axis axis) {
  const CaptionWords& words = WordsOf(language);
  // The std::string in the middle is what makes this a concatenation; two neighbouring const char*
  // could not be added.
  return words.AtlasBefore + FamilyName(axis) + words.AtlasAfter;
}

std::vector<Axis> FamiliesDrawn(const DisplayList& drawing) {
  const MarkedPicture picture = LastMarkedPicture(drawing);
  std::vector<Axis> families;
  // Looping over the axes rather than the marks fixes the order and lists a family once, however
  // many of its sections were marked: marks z, x, z give x, z.
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    if (std::any_of(picture.Sections.begin(), picture.Sections.end(),
                    [axis](const DisplayList::SectionMark& mark) { return mark.Axis == axis; }))
      families.push_back(axis);
  }
  return families;
}

}  // namespace sections
