#pragma once

#include <string>
#include <vector>

#include "common/axis.h"
#include "expr/checker.h"
#include "scene/display_list.h"
#include "scene/picture_file.h"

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

// The families of the sections marked since the last box on a recording, in the order x, y, z.
std::vector<Axis> FamiliesDrawn(const DisplayList& drawing);

}  // namespace sections
