/*
 * Turns sections found on a plane into curves in space and keeps them by axis and offset, so that
 * turning the view need not compute them again. Finished sections come in through KeepFinished or
 * Keep; Sections looks up each mark of a picture and computes those it does not find. Both ways go
 * through Check first, which empties the store when the inputs it compares have changed. For a
 * positive tolerance, Sections hands out thinned copies kept beside the full curves.
 */
#include "space/space_store.h"

#include <cmath>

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
    // A flag closes a SectionCurve, but a SpaceSection repeats the first point; the reserve above
    // leaves room for it.
    if (curve.Closed && !curve.Points.empty()) lifted.push_back(lifted.front());
  }
  for (const PlanePoint& p : geometry.Points) section.Points.push_back(lift(p));
  return section;
}

// Draws on a copy of the state and a scratch canvas, as only the copy's LastGeometry is wanted and
// the caller's state must not change.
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

// Thins by Douglas-Peucker: a span whose farthest point lies beyond tolerance from its chord is
// split there. The spans wait on an explicit stack, so a long curve cannot exhaust the call stack.
std::vector<SpacePoint> SimplifiedCurve(const std::vector<SpacePoint>& curve, double tolerance) {
  if (curve.size() <= 2) return curve;
  std::vector<bool> keep(curve.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, curve.size() - 1}};
  const double limit = tolerance * tolerance;
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    const SpacePoint& a = curve[first];
    const double dx = curve[last].X - a.X, dy = curve[last].Y - a.Y, dz = curve[last].Z - a.Z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    // Stays -1 for a span without inner points, which is therefore never split.
    double farthest = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double vx = curve[i].X - a.X, vy = curve[i].Y - a.Y, vz = curve[i].Z - a.Z;
      // The squared distance from the chord's line, or from a for a chord of no length (a
      // closed curve's ends).
      double distance2 = vx * vx + vy * vy + vz * vz;
      if (length2 > 0) {
        // The cross product's length over the chord's is the distance: chord (4, 0, 0) and offset
        // (1, 2, 0) give 64 / 16 = 4, a distance of 2.
        const double cx = vy * dz - vz * dy, cy = vz * dx - vx * dz, cz = vx * dy - vy * dx;
        distance2 = (cx * cx + cy * cy + cz * cz) / length2;
      }
      if (distance2 > farthest) {
        farthest = distance2;
        at = i;
      }
    }
    if (farthest > limit) {
      keep[at] = true;
      spans.push_back({first, at});
      spans.push_back({at, last});
    }
  }
  std::vector<SpacePoint> kept;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    if (keep[i]) kept.push_back(curve[i]);
  }
  return kept;
}

void SpaceSectionStore::Check(const SectionState& state) {
  const SectionParameters& p = state.Parameters;
  // The frequency is not part of the key, so changing it alone keeps the sections.
  Key key{p.SurfaceExpr, p.ScaleN, p.Resolution, state.ClientWidth, state.ClientHeight};
  if (key == key_) return;
  key_ = std::move(key);
  kept_.clear();
}

void SpaceSectionStore::Keep(const SectionState& state, const SectionGeometry& geometry,
                             int offset) {
  Check(state);
  // Sections sets the real colour at each use; tolerance -1 equals no positive one, so the thinned
  // copy is made on demand.
  kept_.insert_or_assign({geometry.Axis, offset},
                         Entry{LiftedSection(geometry, offset, 0), {}, -1});
}

void SpaceSectionStore::KeepFinished(const SectionState& state, const SectionResult& result) {
  // The level is the offset divided by UnitPx, which gives the offset back exactly.
  Keep(state, state.LastGeometry,
       static_cast<int>(std::lround(result.Level * state.Layout.UnitPx)));
}

// The result views drawn_, whose pointers lead into kept_: it is good only until the next call or
// until the store is emptied. Insertions in the loop must leave earlier entries where they are.
std::span<const SpaceSection* const> SpaceSectionStore::Sections(const MarkedPicture& marked,
                                                                 const SectionState& state,
                                                                 double tolerance) {
  Check(state);
  drawn_.clear();
  for (const DisplayList::SectionMark& mark : marked.Sections) {
    auto found = kept_.find({mark.Axis, mark.Offset});
    if (found == kept_.end()) {
      found =
          kept_
              .emplace(std::pair{mark.Axis, mark.Offset},
                       Entry{MakeSpaceSection(state, mark.Axis, mark.Offset, mark.Color), {}, -1})
              .first;
    }
    Entry& kept = found->second;
    kept.Section.Color = mark.Color;
    if (tolerance <= 0) {
      drawn_.push_back(&kept.Section);
      continue;
    }
    // Only the last tolerance's copy is kept, and it is thinned from the full curves, so errors do
    // not add up.
    if (kept.Tolerance != tolerance) {
      kept.Simplified = kept.Section;
      for (std::vector<SpacePoint>& curve : kept.Simplified.Curves)
        curve = SimplifiedCurve(curve, tolerance);
      kept.Tolerance = tolerance;
    }
    kept.Simplified.Color = mark.Color;
    drawn_.push_back(&kept.Simplified);
  }
  return drawn_;
}

}  // namespace sections
