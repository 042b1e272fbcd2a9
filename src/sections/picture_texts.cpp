#include "sections/picture_texts.h"

#include <algorithm>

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
};

constexpr CaptionWords kRussianWords{
    "частота", "коэффициент", "сечения", "Сечения поверхности", "Сечения ", " в истинном виде"};
constexpr CaptionWords kEnglishWords{"frequency", "coefficient",
                                     "sections",  "Sections of the surface",
                                     "Sections ", " in true shape"};

const CaptionWords& WordsOf(MessageLanguage language) {
  return language == MessageLanguage::Russian ? kRussianWords : kEnglishWords;
}

std::string FamilyName(Axis axis) {
  return std::string(1, AxisLower(axis)) + " = h";
}

}  // namespace

PictureCaption SectionPictureCaption(MessageLanguage language, const std::string& equation,
                                     int scale, int frequency, int resolution,
                                     const std::vector<Axis>& families) {
  const CaptionWords& words = WordsOf(language);
  PictureCaption caption;
  caption.Strip = {equation, "N = " + std::to_string(scale) + ", " + words.Frequency + ' ' +
                                 std::to_string(frequency) + ", " + words.Resolution + ' ' +
                                 std::to_string(resolution)};
  if (families.empty()) return caption;
  caption.LegendHeading = words.Sections;
  for (const Axis axis : families) {
    caption.Legend.push_back({SweepColor(axis), FamilyName(axis)});
  }
  return caption;
}

std::string WorksheetTitle(MessageLanguage language) {
  return WordsOf(language).Worksheet;
}

std::string AtlasHeading(MessageLanguage language, Axis axis) {
  const CaptionWords& words = WordsOf(language);
  return words.AtlasBefore + FamilyName(axis) + words.AtlasAfter;
}

std::vector<Axis> FamiliesDrawn(const DisplayList& drawing) {
  const MarkedPicture picture = LastMarkedPicture(drawing);
  std::vector<Axis> families;
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    if (std::any_of(picture.Sections.begin(), picture.Sections.end(),
                    [axis](const DisplayList::SectionMark& mark) { return mark.Axis == axis; }))
      families.push_back(axis);
  }
  return families;
}

}  // namespace sections
