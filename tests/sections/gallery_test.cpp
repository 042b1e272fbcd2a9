#include "sections/gallery.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "expr/checker.h"
#include "scene/box.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections {
namespace {

// Every surface of the gallery is an equation the checker takes, with a key of its own, and its
// three families draw at N = 5, frequency 1, resolution 1 without a fault, each leaving lines of
// its colour in the box.
TEST(Gallery, EverySurfaceDrawsAllThreeFamilies) {
  ASSERT_FALSE(Gallery().empty());
  EXPECT_EQ(Gallery().front().Equation, "2*z=x^2-y^2");
  std::set<std::string_view> keys;
  for (const GallerySurface& surface : Gallery()) {
    SCOPED_TRACE(std::string(surface.Key));
    EXPECT_TRUE(keys.insert(surface.Key).second);
    EXPECT_EQ(FindGallerySurface(surface.Key), &surface);
    EXPECT_FALSE(surface.Russian.empty() || surface.English.empty());
    const EquationCheck check = CheckEquation(surface.Equation);
    ASSERT_TRUE(check.Accepted()) << EquationMessage(check, MessageLanguage::English);
    EXPECT_EQ(check.shown, surface.Equation);
    SectionState state;
    state.Parameters.ScaleN = 5;
    state.Parameters.Frequency = 1;
    state.Parameters.Resolution = 1;
    state.Parameters.SurfaceExpr = check.evaluable;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, ComputeLayout(state.Parameters.ScaleN, state.ClientWidth, state.ClientHeight));
    SectionObserver view;
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      SetCommandFlag(state, SweepCommand(axis));
      ASSERT_NO_THROW(RunSweep(state, canvas, view, axis)) << AxisLetter(axis);
    }
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      long painted = 0;
      for (int row = 0; row < canvas.Height(); ++row) {
        for (int column = 0; column < canvas.Width(); ++column)
          painted += canvas.Pixel(column, row) == SweepColor(axis);
      }
      EXPECT_GT(painted, 100) << AxisLetter(axis);
    }
  }
  EXPECT_EQ(FindGallerySurface("no such surface"), nullptr);
}

}  // namespace
}  // namespace sections
