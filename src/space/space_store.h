#pragma once

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/axis.h"
#include "scene/display_list.h"
#include "sections/section_class.h"
#include "sections/section_geometry.h"
#include "sections/section_observer.h"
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

// The points of curve that keep it within tolerance of every point it passes through
// (Douglas-Peucker): its ends and the points where it bends, all of them its own.
std::vector<SpacePoint> SimplifiedCurve(const std::vector<SpacePoint>& curve, double tolerance);

// The drawn sections as curves in space, each kept once while the surface, the scale, the
// resolution and the window's size stay the same: taken from the shape the section's own scan
// made (Keep), or made afresh on the plane's grid for a section never kept.
class SpaceSectionStore {
 public:
  // Keeps geometry, the shape of the section at offset pixels that a scan with state's
  // parameters has made.
  void Keep(const SectionState& state, const SectionGeometry& geometry, int offset);
  // Keeps the section that has just finished on state (its LastGeometry), as an observer's
  // SectionFinished is told: before any event may draw another on the same state.
  void KeepFinished(const SectionState& state, const SectionResult& result);
  // The sections of marked, in its order, with the parameters of state: those not yet kept are
  // made now. Forgets everything when the parameters have changed. With a tolerance, each curve
  // straightened where that leaves it within tolerance (scale units) of its points
  // (SimplifiedCurve), kept so until another tolerance is asked for. Valid until the next call.
  std::span<const SpaceSection* const> Sections(const MarkedPicture& marked,
                                                const SectionState& state, double tolerance = 0);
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

  struct Entry {
    SpaceSection Section;
    SpaceSection Simplified;
    double Tolerance = 0;  // of Simplified
  };
  Key key_;
  std::map<std::pair<Axis, int>, Entry> kept_;
  std::vector<const SpaceSection*> drawn_;  // into kept_, whose nodes stay put
};

// An observer of drawing without a window that keeps every section finished on state in store,
// as the section window keeps them.
class SpaceKeeper : public SectionObserver {
 public:
  SpaceKeeper(const SectionState& state, SpaceSectionStore& store) : state_(state), store_(store) {}
  void SectionFinished(const SectionResult& result) override {
    store_.KeepFinished(state_, result);
  }

 private:
  const SectionState& state_;
  SpaceSectionStore& store_;
};

}  // namespace sections
