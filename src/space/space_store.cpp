#include "space/space_store.h"

#include "expr/eval_types.h"
#include "scene/canvas.h"
#include "sections/flat_frame.h"
#include "sections/sweep.h"

namespace sections {

SpaceSection LiftedSection(const SectionGeometry& geometry, int offset, TColor color) {
  SpaceSection section{geometry.Axis, offset, color, {}, {}};
  const auto lift = [&geometry](const PlanePoint& p) {
    return SpaceOf(geometry.Axis, geometry.Level, p);
  };
  for (const SectionCurve& curve : geometry.Curves) {
    std::vector<SpacePoint>& lifted = section.Curves.emplace_back();
    lifted.reserve(curve.Points.size() + 1);
    for (const PlanePoint& p : curve.Points) lifted.push_back(lift(p));
    if (curve.Closed && !curve.Points.empty()) lifted.push_back(lifted.front());
  }
  for (const PlanePoint& p : geometry.Points) section.Points.push_back(lift(p));
  return section;
}

SpaceSection MakeSpaceSection(const SectionState& state, Axis axis, int offset, TColor color) {
  SectionState copy = state;
  ComputeSharedLayout(copy);
  const Layout& layout = copy.Layout;
  // The plane at the density of the oblique view's y and z axes, on a canvas just large enough.
  const int unit = 2 * layout.UnitPx;
  const int across = CountAcross(layout, axis) * unit;
  const int up = CountUp(layout, axis) * unit;
  const FlatFrame frame = FlatFrameFor(layout, axis, unit, across + 1, up + 1);
  Canvas scratch(2 * across + 3, 2 * up + 3);
  try {
    DrawFlatSection(copy, scratch, frame, axis, offset, color);
  } catch (const ArithmeticError&) {
    // The section window reported it when it drew the section, which ended there as this one
    // does: the curves found so far are kept.
  }
  return LiftedSection(copy.LastGeometry, offset, color);
}

void SpaceSectionStore::Check(const SectionState& state) {
  const SectionParameters& p = state.Parameters;
  Key key{p.SurfaceExpr, p.ScaleN, p.Resolution, state.ClientWidth, state.ClientHeight};
  if (key == key_) return;
  key_ = std::move(key);
  kept_.clear();
}

void SpaceSectionStore::Keep(const SectionState& state, const SectionGeometry& geometry,
                             int offset) {
  Check(state);
  kept_.insert_or_assign({geometry.Axis, offset}, LiftedSection(geometry, offset, 0));
}

std::span<const SpaceSection* const> SpaceSectionStore::Sections(const MarkedPicture& marked,
                                                                 const SectionState& state) {
  Check(state);
  drawn_.clear();
  for (const DisplayList::SectionMark& mark : marked.Sections) {
    auto found = kept_.find({mark.Axis, mark.Offset});
    if (found == kept_.end()) {
      found = kept_
                  .emplace(std::pair{mark.Axis, mark.Offset},
                           MakeSpaceSection(state, mark.Axis, mark.Offset, mark.Color))
                  .first;
    }
    found->second.Color = mark.Color;
    drawn_.push_back(&found->second);
  }
  return drawn_;
}

}  // namespace sections
