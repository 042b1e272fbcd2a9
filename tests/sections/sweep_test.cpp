#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures.h"
#include "scene/box.h"
#include "sections/flat_view.h"
#include "sections/section.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using testing::RecordingView;

// A view that notes the shared offset of every section as DrawSection starts it.
class OffsetView : public RecordingView {
 public:
  explicit OffsetView(SectionState& state) : state_(state) {}
  void SectionStarted(Axis axis, double level) override {
    offsets.push_back(state_.SectionOffset);
    colors.push_back(state_.SectionColor);
    RecordingView::SectionStarted(axis, level);
  }
  std::vector<int> offsets;
  std::vector<TColor> colors;

 private:
  // Held by reference, so the state must outlive the view and be the very one handed to RunSweep.
  SectionState& state_;
};

// The window's click handler, with the store's values given directly.
void PressSweep(SectionState& state, Canvas& canvas, SectionObserver& view, Axis axis, int n,
                int frequency, const std::string& expr = "1", int resolution = 1) {
  SetCommandFlag(state, SweepCommand(axis));
  state.Parameters.ScaleN = n;
  state.Parameters.Resolution = resolution;
  state.Parameters.Frequency = frequency;
  state.Parameters.SurfaceExpr = expr;
  RunSweep(state, canvas, view, axis);
}

TEST(SetCommandFlag, SetsItsOwnFlagAndClearsTheOtherSeven) {
  const SectionCommand commands[] = {
      SectionCommand::SweepX,
      SectionCommand::SweepY,
      SectionCommand::SweepZ,
      SectionCommand::CoeffRequested,
      SectionCommand::FrequencyRequested,
      SectionCommand::ScaleRequested,
      SectionCommand::EquationRequested,
      SectionCommand::ExitRequested,
  };
  for (SectionCommand command : commands) {
    SectionState state;
    // Two earlier commands leave something to clear, and they also make the SweepX case set a flag
    // that had been set and cleared before.
    SetCommandFlag(state, SectionCommand::SweepX);
    SetCommandFlag(state, SectionCommand::ExitRequested);
    SetCommandFlag(state, command);
    // Must list the flags in the order of commands, since the loop compares the two arrays by
    // index.
    const bool flags[] = {state.SweepX,
                          state.SweepY,
                          state.SweepZ,
                          state.CoeffRequested,
                          state.FrequencyRequested,
                          state.ScaleRequested,
                          state.EquationRequested,
                          state.ExitRequested};
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(flags[i], commands[i] == command) << command << " flag " << commands[i];
    }
  }
}

// Design size, N = 5: UnitPx 26, CountX = CountZ = 3, CountY = 5.
TEST(RunSweep, OffsetsRunFromMinusCountToTheLastStepNotBeyondPlusCount) {
  struct Case {
    Axis axis;
    int frequency;
    std::size_t sections;
    int first;
    int last;
  };
  // Frequency 3 on X shows the uneven case: the step is 26 / 3 = 8, nineteen steps from -78 reach
  // 74, and the next would be 82, beyond 78. That gives 20 sections ending at 74.
  const Case cases[] = {
      {Axis::X, 1, 7, -78, 78},    {Axis::Y, 1, 11, -130, 130}, {Axis::X, 2, 13, -78, 78},
      {Axis::Y, 2, 21, -130, 130}, {Axis::X, 3, 20, -78, 74},   {Axis::Y, 3, 33, -130, 126},
      {Axis::Z, 3, 20, -78, 74},   {Axis::X, 26, 157, -78, 78}, {Axis::Y, 26, 261, -130, 130},
  };
  for (const Case& c : cases) {
    SectionState state;
    Canvas canvas(795, 548);
    OffsetView view(state);
    PressSweep(state, canvas, view, c.axis, 5, c.frequency);
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)) + " frequency " + std::to_string(c.frequency));
    // Fatal, because front() and back() below need at least one entry.
    ASSERT_EQ(view.offsets.size(), c.sections);
    EXPECT_EQ(view.offsets.front(), c.first);
    EXPECT_EQ(view.offsets.back(), c.last);
    const int step = 26 / c.frequency;
    for (std::size_t i = 1; i < view.offsets.size(); ++i) {
      EXPECT_EQ(view.offsets[i] - view.offsets[i - 1], step);
    }
    EXPECT_EQ(view.colors.front(), SweepColor(c.axis));
    EXPECT_TRUE(c.axis != Axis::X || state.SweepX) << "own flag stays set";
  }
}

TEST(RunSweep, LayoutIsRestoredAfterEverySection) {
  SectionState state;
  Canvas canvas(795, 548);
  SectionObserver view;
  PressSweep(state, canvas, view, Axis::Z, 5, 1);
  EXPECT_EQ(state.Layout, ComputeLayout(5, 795, 548));
}

// A command delivered while a sweep runs runs to its end inside it; the interrupted sweep then
// finishes at most the section it had begun.
TEST(RunSweep, CommandInsideTheSweepStopsIt) {
  struct Case {
    const char* name;
    // Six pumps make a section, so the first two use pumps 1 to 12. Pump 13 comes before the third
    // section, 14 to 16 while it is shown, 17 and 18 while it is hidden.
    int pump;  // the interrupted sweep's pump at which the command arrives
    SectionCommand command;
    std::size_t outerSections;  // x sections drawn, counting one the command interrupted
  };
  // Each x section pumps 1 (before it) + 3 (started) + 2 (finished) times.
  const Case cases[] = {
      {"y=h before the third section", 13, SectionCommand::SweepY, 2},
      {"y=h while the third section is shown", 15, SectionCommand::SweepY, 3},
      {"y=h while the third section is hidden", 18, SectionCommand::SweepY, 3},
      {"exit while the third section is shown", 15, SectionCommand::ExitRequested, 3},
      {"x=h again before the third section", 13, SectionCommand::SweepX, 2},
      {"x=h again while the third section is shown", 15, SectionCommand::SweepX, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionState state;
    Canvas canvas(795, 548);
    OffsetView view(state);
    bool delivered = false;
    view.OnPump = [&](int pump) {
      if (pump != c.pump || delivered) return;
      // Set before the command is issued, because a nested sweep pumps the same view and may come
      // back into this handler.
      delivered = true;
      if (c.command == SectionCommand::SweepY) {
        PressSweep(state, canvas, view, Axis::Y, 5, 1);
      } else if (c.command == SectionCommand::SweepX) {
        PressSweep(state, canvas, view, Axis::X, 5, 1);
      } else {
        // Exit only changes the flags; no nested run takes place, so no further sections are
        // expected.
        SetCommandFlag(state, c.command);
      }
    };
    PressSweep(state, canvas, view, Axis::X, 5, 1);
    // Without this check a pump number that is never reached would leave an uninterrupted sweep to
    // be judged.
    ASSERT_TRUE(delivered);
    std::size_t outer = 0;
    std::size_t nested = 0;
    // Red marks an x section. When x interrupts x both runs are red and land in outer, so the
    // split is checked only for y, while the total is checked for each case.
    for (TColor color : view.colors) (color == clRed ? outer : nested) += 1;
    const std::size_t nestedSections = c.command == SectionCommand::SweepY   ? 11
                                       : c.command == SectionCommand::SweepX ? 7
                                                                             : 0;
    EXPECT_EQ(view.offsets.size(), c.outerSections + nestedSections);
    if (c.command == SectionCommand::SweepY) {
      EXPECT_EQ(outer, c.outerSections);
      EXPECT_EQ(nested, nestedSections);
    }
    // No section of any run lies beyond +Count of its axis.
    for (std::size_t i = 0; i < view.offsets.size(); ++i) {
      EXPECT_LE(view.offsets[i], view.colors[i] == clRed ? 78 : 130) << "section " << i;
    }
  }
}

// Values the wizard never hands over would divide by zero or step by zero pixels.
TEST(RunSweep, RefusesParametersItCannotStepThrough) {
  struct Case {
    int n;
    int frequency;
    int resolution;
  };
  const Case cases[] = {{0, 1, 1},  {1, 1, 1}, {135, 1, 1}, {5, 0, 1}, {5, -1, 1},
                        {5, 27, 1}, {5, 1, 0}, {5, 1, 41},  {5, 1, 3}};
  for (const Case& c : cases) {
    SectionState state;
    Canvas canvas(795, 548);
    OffsetView view(state);
    EXPECT_THROW(PressSweep(state, canvas, view, Axis::X, c.n, c.frequency, "1", c.resolution),
                 std::invalid_argument)
        << "N " << c.n << " frequency " << c.frequency << " R " << c.resolution;
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(state.SweepX);
  }
}

TEST(RunSweep, ArithmeticFaultEndsTheSweep) {
  SectionState state;
  Canvas canvas(795, 548);
  OffsetView view(state);
  EXPECT_THROW(PressSweep(state, canvas, view, Axis::X, 5, 1, "10^400"), ArithmeticError);
  // The first section had started when the fault came up, and the exception kept a second from
  // starting.
  EXPECT_EQ(view.offsets, std::vector<int>{-78});
  EXPECT_TRUE(state.SweepX);
}

// One section, one answer: every section of a sweep consists of what the same section drawn
// alone on the box consists of, whatever the sweep drew before it. The cases are sweeps whose
// sections lie close enough to cover each other's pixels: a hyperboloid's ellipses, tangent
// points and circles of a sphere and a torus, a cone's vertex.
TEST(RunSweep, EverySectionAsDrawnAlone) {
  struct Case {
    const char* expr;
    Axis axis;
    int frequency;
    int resolution;
  };
  const Case cases[] = {
      {"z^2-x^2-y^2/4-1", Axis::Z, 13, 1},
      {"z^2-x^2-y^2/4-1", Axis::Z, 13, 20},
      {"x^2+y^2+z^2-6.25", Axis::Z, 13, 20},
      {"x^2+y^2+z^2-6.25", Axis::X, 26, 5},
      {"(r2(x^2+y^2)-2)^2+z^2-0.81", Axis::Z, 13, 20},
      {"x^2+y^2/4-z^2", Axis::Y, 13, 20},
      {"2*z-x^2+y^2", Axis::Y, 13, 4},
  };
  class Results : public SectionObserver {
   public:
    void SectionFinished(const SectionResult& result) override { results.push_back(result); }
    std::vector<SectionResult> results;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " " + AxisLetter(c.axis) + " F" +
                 std::to_string(c.frequency) + " R" + std::to_string(c.resolution));
    SectionState state;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, ComputeLayout(5, state.ClientWidth, state.ClientHeight));
    Results swept;
    PressSweep(state, canvas, swept, c.axis, 5, c.frequency, c.expr, c.resolution);
    const std::vector<int> offsets = SweepOffsets(state.Layout, c.axis, c.frequency);
    ASSERT_EQ(swept.results.size(), offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      SectionState alone = state;
      Canvas clean(state.ClientWidth, state.ClientHeight);
      DrawBox(clean, state.Layout);
      SectionObserver view;
      ComputeSharedLayout(alone);
      const SectionResult result =
          DrawSection(alone, clean, view, c.axis, offsets[k], SweepColor(c.axis));
      EXPECT_EQ(DescribeSection(swept.results[k]), DescribeSection(result)) << result;
    }
  }
}

}  // namespace
}  // namespace sections
