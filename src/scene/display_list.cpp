/*
 * Reduces a display list to its latest scene's marks in one forward pass, and prints section
 * marks.
 */
#include "scene/display_list.h"

#include <ostream>

namespace sections {

MarkedPicture LastMarkedPicture(const DisplayList& list) {
  MarkedPicture picture;
  ForEachDrawn(list, [&picture](const DisplayList::Op& op) {
    if (const auto* scene = std::get_if<DisplayList::SceneMark>(&op)) {
      // Replacing the whole picture also drops the sections gathered for the earlier scene.
      picture = {scene->Scale, {}};
    } else if (const auto* section = std::get_if<DisplayList::SectionMark>(&op)) {
      // Scale is 0 until a scene mark sets it, so sections marked before that are skipped.
      if (picture.Scale != 0) picture.Sections.push_back(*section);
    }
  });
  return picture;
}

std::ostream& operator<<(std::ostream& out, const DisplayList::SectionMark& mark) {
  return out << AxisLetter(mark.Axis) << ':' << mark.Offset << " in " << mark.Color;
}

}  // namespace sections
