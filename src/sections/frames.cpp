#include "sections/frames.h"

#include <ostream>
#include <stdexcept>

#include "sections/section_checks.h"

namespace sections {

SectionContext MakeSectionContext(SectionState& state, Canvas& canvas, Axis axis, int offset,
                                  TColor color) {
  const Layout& layout = state.Layout;
  if (layout.UnitPx < 1 || layout.PlaneLeft > layout.PlaneRight ||
      layout.PlaneTop > layout.PlaneBottom) {
    throw std::invalid_argument(
        "MakeSectionContext: the layout has no grid (UnitPx below 1 or empty plane bounds); "
        "compute it first");
  }
  const double level = static_cast<double>(offset) / state.Layout.UnitPx;
  return {axis,
          offset,
          level,
          color,
          state,
          canvas,
          std::make_shared<SectionSampler>(),
          nullptr,
          std::make_shared<SectionChecks>()};
}

std::ostream& operator<<(std::ostream& out, const PixelPos& pixel) {
  return out << '(' << pixel.Column << ", " << pixel.Row << ')';
}

std::ostream& operator<<(std::ostream& out, const SpacePoint& point) {
  return out << '(' << point.X << ", " << point.Y << ", " << point.Z << ')';
}

int ReferenceSignAt(const SectionContext& context, int a, int b) {
  SectionState& state = context.State;
  const SpacePoint p = SpaceOf(context, a, b);
  EvaluateExpr(state.SurfaceExpr, state.SampleResult, p.X, p.Y, p.Z);
  if (state.SampleResult.Undefined) return 0;
  return state.SampleResult.Value > 0 ? 1 : -1;
}

void SetPlaneBounds(const SectionContext& context) {
  Layout& layout = context.State.Layout;
  if (context.Flat) {
    layout.PlaneLeft = context.Flat->Left;
    layout.PlaneTop = context.Flat->Top;
    layout.PlaneRight = context.Flat->Right;
    layout.PlaneBottom = context.Flat->Bottom;
    return;
  }
  const int reach = layout.CountX * layout.UnitPx;
  switch (context.Axis) {
    case Axis::X:
      break;
    case Axis::Y:
      layout.PlaneLeft = layout.OriginX - reach;
      layout.PlaneRight = layout.OriginX + reach;
      break;
    case Axis::Z:
      layout.PlaneTop = layout.OriginY - reach;
      layout.PlaneBottom = layout.OriginY + reach;
      break;
  }
}

}  // namespace sections
