#pragma once

#include <string>
#include <vector>

#include "common/axis.h"
#include "expr/checker.h"
#include "scene/display_list.h"
#include "scene/picture_file.h"
#include "sections/section_class.h"

namespace sections {

// The caption of the section window's picture in language: the equation as typed and the
// parameters in the strip under it ("N = 5, frequency 2, coefficient 1"), and the legend of the
// families drawn, in the order x, y, z, in their colours ("x = h" in red...).
PictureCaption SectionPictureCaption(MessageLanguage language, const std::string& equation,
                                     int scale, int frequency, int resolution,
                                     const std::vector<Axis>& families);

// A worksheet's title over the equation ("Sections of the surface"), and the heading of a
// family's atlas on the pages after the picture ("Sections z = h in true shape").
std::string WorksheetTitle(MessageLanguage language);
std::string AtlasHeading(MessageLanguage language, Axis axis);

// The caption of a family's atlas in language, in a strip added under its views: the equation
// as typed, then the parameters and the family ("N = 5, frequency 2, coefficient 1, sections
// z = h").
PictureCaption AtlasPictureCaption(MessageLanguage language, const std::string& equation, int scale,
                                   int frequency, int resolution, Axis axis);

// The caption of the explorer's view of one section, as the window shows it over and under the
// view: the plane and its h ("z = 0.500") and what the section consists of, in language.
PictureCaption ExplorerViewCaption(MessageLanguage language, Axis axis, double level,
                                   const SectionClass& shape);

// What a section consists of, as the explorer describes it, in language (UTF-8): "no section",
// "the section is a point", or the counts of closed curves, open curves and points that it has
// ("closed curves: 1, points: 2").
std::string ShapeDescription(MessageLanguage language, const SectionClass& shape);

// The families of the sections marked since the last box on a recording, in the order x, y, z.
std::vector<Axis> FamiliesDrawn(const DisplayList& drawing);

}  // namespace sections
