#pragma once

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/axis.h"
#include "scene/display_list.h"
#include "sections/section_geometry.h"
#include "sections/section_state.h"
#include "space/space_section.h"

namespace sections {

// The section's shape lifted into space, in color: each curve onto its plane (a closed one ends
// where it began), each isolated point.
SpaceSection LiftedSection(const SectionGeometry& geometry, int offset, TColor color);

// The curves in space of the section of state's surface by the plane of axis at offset pixels,
// in color, found on the plane's own grid as the explorer finds it. Reads the layout values'
// scale, the client size and the parameters of state; state is not changed. An ArithmeticError of
// a sample ends the section where it occurs, with the curves found before it: the section window
// has reported it when it drew the section.
SpaceSection MakeSpaceSection(const SectionState& state, Axis axis, int offset, TColor color);

// The drawn sections as curves in space, each kept once while the surface, the scale, the
// resolution and the window's size stay the same: taken from the shape the section's own scan
// made (Keep), or made afresh on the plane's grid for a section never kept.
class SpaceSectionStore {
 public:
  // Keeps geometry, the shape of the section at offset pixels that a scan with state's
  // parameters has made.
  void Keep(const SectionState& state, const SectionGeometry& geometry, int offset);
  // The sections of marked, in its order, with the parameters of state: those not yet kept are
  // made now. Forgets everything when the parameters have changed. Valid until the next call.
  std::span<const SpaceSection* const> Sections(const MarkedPicture& marked,
                                                const SectionState& state);
  // How many sections are kept.
  std::size_t Kept() const { return kept_.size(); }

 private:
  struct Key {
    std::string Expr;
    int ScaleN = 0;
    int Resolution = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  void Check(const SectionState& state);

  Key key_;
  std::map<std::pair<Axis, int>, SpaceSection> kept_;
  std::vector<const SpaceSection*> drawn_;  // into kept_, whose nodes stay put
};

}  // namespace sections
