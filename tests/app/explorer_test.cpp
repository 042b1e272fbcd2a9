#include <cmath>

#include <QScreen>

#include "app/texts.h"
#include "app_fixture.h"
#include "sections/flat_view.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using ExplorerTest = AppTest;

// The explorer's view pixel of the plane point (across, up).
Point ViewPixel(double across, double up) {
  const FlatFrame& frame = Form8->Frame();
  return {static_cast<int>(std::lround(frame.OriginColumn + across * frame.UnitPx)),
          static_cast<int>(std::lround(frame.OriginRow - up * frame.UnitPx))};
}

// Whether a pixel within one of the plane point holds the family's colour.
bool PaintedNear(double across, double up) {
  const Point p = ViewPixel(across, up);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (Form8->Canvas.Pixel(p.X + dx, p.Y + dy) == SweepColor(Form8->Family())) return true;
    }
  }
  return false;
}

void Key(QWidget* widget, Qt::Key key) {
  QTest::keyClick(widget, key);
}

// Opened by its button or the key S on the section window, at the family of the last sweep and
// the h nearest 0; the section window's return and exit commands close it.
TEST_F(ExplorerTest, OpensFromTheSectionWindowAndClosesWithItsCommands) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  EXPECT_EQ(Form7->BitBtn9->Caption(), u"section");
  Click(Form7->BitBtn9);
  ASSERT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->Family(), Axis::Z);
  EXPECT_EQ(Form8->Offset(), 0);
  EXPECT_EQ(Form8->Label1->Caption(), u"z = 0.000");
  EXPECT_TRUE(Form7->HasOverlay());

  Click(Form7->BitBtn4);  // back to the resolution page
  EXPECT_FALSE(Form8->isVisible());
  EXPECT_FALSE(Form7->HasOverlay());

  Submit(Form5->Edit1, u"1"_s);
  Click(Form6->BitBtn1);
  QTest::keyClick(Form7, Qt::Key_S);
  ASSERT_TRUE(Form8->isVisible());
  Click(Form7->BitBtn8);  // exit
  EXPECT_FALSE(Form8->isVisible());
  EXPECT_TRUE(Application.Terminated());
  EXPECT_TRUE(errors.empty());
}

// The explorer opens beside the section window as far as the screen allows, wholly on its
// available part; the section window stays where it was.
TEST_F(ExplorerTest, OpensOnTheScreenBesideTheSectionWindow) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  const QPoint sectionWindow = Form7->pos();
  Click(Form7->BitBtn9);
  const QRect available = Form8->screen()->availableGeometry();
  const QRect frame = Form8->frameGeometry();
  EXPECT_GE(frame.left(), available.left());
  EXPECT_LE(frame.right(), available.right());
  EXPECT_EQ(frame.top(), available.top());  // wholly on it where it is tall enough
  EXPECT_TRUE(frame.bottom() <= available.bottom() || frame.height() > available.height());
  EXPECT_EQ(Form7->pos(), sectionWindow);
}

// Moved in only as far as the screen's available part asks.
TEST(ExplorerPlacement, FrameIsMovedOntoTheAvailableScreen) {
  const QRect frame(800, 0, 606, 745);  // 600 x 716 inside a desktop's frame
  struct Case {
    QRect Available;
    QPoint Expected;
  } cases[] = {
      {{0, 0, 1920, 1080}, {800, 0}},      // room to spare: where it was asked for
      {{0, 0, 1280, 1024}, {674, 0}},      // flush with the right edge
      {{0, 28, 1280, 996}, {674, 28}},     // below a panel at the top
      {{0, 0, 1024, 600}, {418, 0}},       // too low: its title bar on the screen
      {{1280, 0, 1920, 1080}, {1280, 0}},  // a screen to the right
      {{0, 0, 500, 400}, {0, 0}},          // smaller than the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacedOnScreen(frame, c.Available), c.Expected) << c.Available.width();
  }
}

// The 2D view is the section in true shape: the sample's z = 0 is the two lines y = +-x, z = 1
// the hyperbola x^2 - y^2 = 2 with vertices at x = +-1.414, z = -1 the one opening along y.
TEST_F(ExplorerTest, ViewShowsTheSampleSectionsInTrueShape) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn9);
  const double r2 = std::sqrt(2.0);
  EXPECT_EQ(Form8->Frame().UnitPx, 52);  // twice the section window's UnitPx: square units
  for (double t : {-2.5, -1.0, 0.5, 2.0}) {
    EXPECT_TRUE(PaintedNear(t, t)) << t;
    EXPECT_TRUE(PaintedNear(t, -t)) << t;
    EXPECT_FALSE(PaintedNear(t, 0)) << t;
  }
  EXPECT_EQ(Form8->Label2->Caption(), u"open curves: 2");

  Key(Form8->TrackBar1, Qt::Key_Up);
  EXPECT_EQ(Form8->Label1->Caption(), u"z = 1.000");
  for (double s : {-1.0, 1.0}) {
    EXPECT_TRUE(PaintedNear(s * r2, 0)) << s;
    EXPECT_TRUE(PaintedNear(s * 2, r2)) << s;
    EXPECT_FALSE(PaintedNear(0, s * r2)) << s;
  }
  EXPECT_FALSE(PaintedNear(0, 0));

  Key(Form8->TrackBar1, Qt::Key_Down);
  Key(Form8->TrackBar1, Qt::Key_Down);
  EXPECT_EQ(Form8->Label1->Caption(), u"z = -1.000");
  for (double s : {-1.0, 1.0}) {
    EXPECT_TRUE(PaintedNear(0, s * r2)) << s;
    EXPECT_TRUE(PaintedNear(r2, s * 2)) << s;
    EXPECT_FALSE(PaintedNear(s * r2, 0)) << s;
  }
  EXPECT_TRUE(errors.empty());
}

// The explorer draws the surface its state holds: the sphere of radius 2 at z = 0 is the circle of
// radius 2 units.
TEST_F(ExplorerTest, ViewShowsTheSpheresEquatorAsACircleOfRadiusTwo) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn9);
  Form8->State.Parameters.SurfaceExpr = "x^2+y^2+z^2-4";
  Click(Form8->BitBtn3);
  ASSERT_EQ(Form8->Offset(), 0);
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const double t = degrees * 3.14159265358979323846 / 180;
    EXPECT_TRUE(PaintedNear(2 * std::cos(t), 2 * std::sin(t))) << degrees;
    EXPECT_FALSE(PaintedNear(1.8 * std::cos(t), 1.8 * std::sin(t))) << degrees;
    EXPECT_FALSE(PaintedNear(2.2 * std::cos(t), 2.2 * std::sin(t))) << degrees;
  }
  EXPECT_EQ(Form8->Label2->Caption(), u"closed curves: 1");
  EXPECT_TRUE(errors.empty());
}

// Up/Down, PageUp/PageDown, Home/End step through the family's offsets in the sweep's order,
// whichever control of the explorer has the focus.
TEST_F(ExplorerTest, SliderKeysStepThroughTheFamilysOffsets) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn9);
  Click(Form8->BitBtn1);
  const std::vector<int> expected = SweepOffsets(Form8->State.Layout, Axis::X, 2);
  ASSERT_EQ(Form8->Offsets(), expected);
  ASSERT_EQ(expected.size(), 13u);
  const struct {
    Qt::Key key;
    std::size_t index;
  } steps[] = {
      {Qt::Key_Home, 0},   {Qt::Key_Up, 1},   {Qt::Key_Up, 2},
      {Qt::Key_PageUp, 4}, {Qt::Key_Down, 3}, {Qt::Key_PageDown, 1},
      {Qt::Key_End, 12},   {Qt::Key_Up, 12},  {Qt::Key_PageDown, 10},
  };
  for (QWidget* target : {static_cast<QWidget*>(Form8->TrackBar1), static_cast<QWidget*>(Form8)}) {
    for (const auto& step : steps) {
      Key(target, step.key);
      EXPECT_EQ(Form8->Offset(), expected[step.index]) << step.key;
      EXPECT_EQ(Form8->Label1->Caption(),
                QString::fromStdString(FlatHeading(Axis::X, expected[step.index] / 26.0)));
    }
  }
  EXPECT_TRUE(errors.empty());
}

// The section window shows the current plane on an overlay; its canvas, and every family drawn
// on it, stays byte for byte as it was, and closing the explorer removes the overlay.
TEST_F(ExplorerTest, OverlayLeavesTheSectionWindowsCanvasUntouched) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn1);
  const QImage before = Form7->Canvas().ToImage();
  const QImage shownBefore = Form7->grab().toImage();
  Click(Form7->BitBtn9);
  Key(Form8->TrackBar1, Qt::Key_Up);
  Click(Form8->BitBtn2);
  Key(Form8->TrackBar1, Qt::Key_Home);
  Click(Form8->BitBtn4);  // the atlas
  EXPECT_TRUE(Form7->HasOverlay());
  EXPECT_TRUE(Form7->Canvas().ToImage() == before);
  EXPECT_FALSE(Form7->grab().toImage() == shownBefore);  // the overlay is on screen
  Form8->Close();
  EXPECT_FALSE(Form7->HasOverlay());
  EXPECT_TRUE(Form7->Canvas().ToImage() == before);
  EXPECT_TRUE(Form7->grab().toImage() == shownBefore);
  EXPECT_TRUE(errors.empty());
}

// The description and the commands are in the page's language.
TEST_F(ExplorerTest, TextsFollowThePagesLanguage) {
  WalkToSummary(1, u"5"_s, u"1"_s, u"1"_s);
  Click(Form6->BitBtn1);
  EXPECT_EQ(Form7->BitBtn9->Caption(), u"сечение");
  Click(Form7->BitBtn9);
  EXPECT_EQ(Form8->Label2->Caption(), u"незамкнутых линий: 2");
  EXPECT_EQ(Form8->BitBtn4->Caption(), u"атлас");
  Click(Form8->BitBtn4);
  EXPECT_TRUE(Form8->AtlasShown());
  EXPECT_EQ(Form8->BitBtn4->Caption(), u"сечение");
  EXPECT_TRUE(errors.empty());
}

TEST(ShapeDescription, NamesWhatTheSectionConsistsOf) {
  const struct {
    SectionShape shape;
    const char* english;
    const char* russian;
  } rows[] = {
      {{0, 0, 0}, "no section", "сечения нет"},
      {{0, 0, 1}, "the section is a point", "сечение - точка"},
      {{1, 0, 0}, "closed curves: 1", "замкнутых линий: 1"},
      {{2, 1, 3},
       "closed curves: 2, open curves: 1, points: 3",
       "замкнутых линий: 2, незамкнутых линий: 1, точек: 3"},
      {{0, 0, 0, 1}, "uncertain places: 1", "неясных мест: 1"},
      {{0, 1, 1, 2},
       "open curves: 1, points: 1, uncertain places: 2",
       "незамкнутых линий: 1, точек: 1, неясных мест: 2"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ShapeDescription(kEnglishTexts, row.shape), QString::fromUtf8(row.english));
    EXPECT_EQ(ShapeDescription(kRussianTexts, row.shape), QString::fromUtf8(row.russian));
  }
}

// The marks on the slider stand where the description changes, computed in the background
// after the first move: for the sphere of radius 2 where the z sections appear and vanish.
TEST_F(ExplorerTest, SliderMarksWhereTheDescriptionChanges) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn9);
  Form8->State.Parameters.SurfaceExpr = "x^2+y^2+z^2-4";
  Click(Form8->BitBtn3);
  EXPECT_TRUE(Form8->TrackBar1->Marks().empty());
  EXPECT_FALSE(Form8->MarksPending());
  Key(Form8->TrackBar1, Qt::Key_Up);
  EXPECT_TRUE(Form8->MarksPending());
  for (int pass = 0; pass < 1000 && Form8->MarksPending(); ++pass) Application.ProcessMessages();
  EXPECT_FALSE(Form8->MarksPending());
  // h = -3, -2.5, ... 3: no section up to -2.5, the tangent points at -2 and 2, circles from
  // -1.5 to 1.5.
  EXPECT_EQ(Form8->TrackBar1->Marks(), (std::vector<int>{2, 3, 10, 11}));
  EXPECT_EQ(DescriptionChanges({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 2, 0}}),
            (std::vector<int>{2, 3}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
