#include "scene/picture_file.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/display_list.h"
#include "scene/layout.h"

namespace sections {
namespace {

// The operations of list as drawn, each Repeat's in its place.
std::vector<DisplayList::Op> Drawn(const DisplayList& list) {
  std::vector<DisplayList::Op> ops;
  ForEachDrawn(list, [&ops](const DisplayList::Op& op) { ops.push_back(op); });
  return ops;
}

template <typename Op>
std::vector<Op> OpsOf(const DisplayList& list) {
  std::vector<Op> ops;
  for (const DisplayList::Op& op : Drawn(list)) {
    if (const Op* found = std::get_if<Op>(&op)) ops.push_back(*found);
  }
  return ops;
}

// Recording only watches: a recording canvas gets the same pixels as one that does not.
TEST(DisplayList, RecordingChangesNoPixel) {
  const Layout layout = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  Canvas plain(kDesignClientWidth, kDesignClientHeight);
  Canvas recording(kDesignClientWidth, kDesignClientHeight, Canvas::Recording::On);
  for (Canvas* canvas : {&plain, &recording}) {
    DrawBox(*canvas, layout);
    for (int x = 301; x < 340; ++x) canvas->SetPixel(x, 200 + x % 3, clRed);
    canvas->AddCurves({clRed, {{{{301.5, 200.5}, {339.5, 201.5}}, false}}, {}});
    DrawAxes(*canvas, layout);
  }
  EXPECT_TRUE(plain.ToImage() == recording.ToImage());
  EXPECT_TRUE(plain.Drawing().Ops.empty());
  EXPECT_FALSE(recording.Drawing().Ops.empty());
}

TEST(DisplayList, RecordsEachOperationWithTheToolsItUsed) {
  Canvas canvas(40, 30, Canvas::Recording::On);
  canvas.Pen.Color = clOlive;
  canvas.MoveTo(1, 1);
  canvas.LineTo(10, 1);
  canvas.LineTo(10, 8);  // goes on from the last line's end: one polyline
  canvas.MoveTo(20, 20);
  canvas.LineTo(25, 20);  // starts elsewhere: another
  canvas.Pen.Style = PenStyle::Clear;
  canvas.LineTo(30, 20);  // draws nothing, records nothing
  canvas.Pen.Style = PenStyle::Solid;
  canvas.Brush.Color = clSilver;
  canvas.Polygon({{2, 2}, {12, 2}, {2, 12}});  // its outline is part of the polygon
  canvas.Pen.Color = clBlack;
  canvas.Ellipse(4, 5, 6, 7);
  canvas.Font.Size = 12;
  canvas.TextOut(3, 4, "-2");

  // The six are the background fill recorded at creation, two polylines, the polygon, the ellipse
  // and the text. Tool changes, MoveTo and the line with the clear pen add none.
  ASSERT_EQ(canvas.Drawing().Ops.size(), 6u);
  EXPECT_EQ(std::get<DisplayList::Fill>(canvas.Drawing().Ops[0]).Color, Canvas::kBackground);
  const auto lines = OpsOf<DisplayList::Polyline>(canvas.Drawing());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Points, (std::vector<Point>{{1, 1}, {10, 1}, {10, 8}}));
  // The canvas's pen is black by now, so the entry must hold the pen as it was when the line was
  // drawn.
  EXPECT_EQ(lines[0].Pen, (TPen{clOlive, 1, PenStyle::Solid}));
  EXPECT_EQ(lines[1].Points, (std::vector<Point>{{20, 20}, {25, 20}}));
  const auto polygon = OpsOf<DisplayList::Polygon>(canvas.Drawing()).at(0);
  EXPECT_EQ(polygon.Vertices, (std::vector<Point>{{2, 2}, {12, 2}, {2, 12}}));
  EXPECT_EQ(polygon.Brush, clSilver);
  const auto ellipse = OpsOf<DisplayList::Ellipse>(canvas.Drawing()).at(0);
  EXPECT_EQ((Point{ellipse.Left, ellipse.Top}), (Point{4, 5}));
  EXPECT_EQ((Point{ellipse.Right, ellipse.Bottom}), (Point{6, 7}));
  EXPECT_EQ(ellipse.Pen.Color, clBlack);
  const auto text = OpsOf<DisplayList::Text>(canvas.Drawing()).at(0);
  EXPECT_EQ(text.Chars, "-2");
  // Size 12 is in points: 12 * 96 / 72 = 16 pixels.
  EXPECT_EQ(text.PixelSize, 16);
  EXPECT_EQ((Point{text.Width, text.Height}), canvas.TextExtent("-2"));
  EXPECT_GT(text.Ascent, 0);
  // The ascent is the part of the cell above the baseline; it must leave some height for
  // descenders below.
  EXPECT_LT(text.Ascent, text.Height);
}

// The sweeps' axes written from a recording of their pixels are recorded as DrawAxes draws them,
// and held once however often they are drawn.
TEST(DisplayList, StampedAxesAreRecordedAsDrawn) {
  const Layout layout = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  Canvas drawn(kDesignClientWidth, kDesignClientHeight, Canvas::Recording::On);
  Canvas stamped(kDesignClientWidth, kDesignClientHeight, Canvas::Recording::On);
  AxesStamp stamp;
  for (int i = 0; i < AxesStamp::kDrawsBeforeRecording + 3; ++i) {
    DrawAxes(drawn, layout);
    stamp.Draw(stamped, layout);
  }
  const std::vector<DisplayList::Op> stampedOps = Drawn(stamped.Drawing());
  const std::vector<DisplayList::Op> drawnOps = Drawn(drawn.Drawing());
  ASSERT_EQ(stampedOps.size(), drawnOps.size());
  for (std::size_t i = 0; i < drawnOps.size(); ++i) {
    EXPECT_EQ(stampedOps[i].index(), drawnOps[i].index()) << i;
  }
  std::vector<const DisplayList*> repeated;
  for (const DisplayList::Op& op : stamped.Drawing().Ops) {
    if (const auto* repeat = std::get_if<DisplayList::Repeat>(&op))
      repeated.push_back(repeat->Drawing.get());
  }
  // Each drawing of the axes is a Repeat of its own; those written from the stamp share one.
  ASSERT_EQ(repeated.size(), AxesStamp::kDrawsBeforeRecording + 3u);
  EXPECT_EQ(repeated[AxesStamp::kDrawsBeforeRecording], repeated.back());
  EXPECT_NE(repeated.front(), repeated.back());
  EXPECT_EQ(OpsOf<DisplayList::Text>(stamped.Drawing()).back().Chars,
            OpsOf<DisplayList::Text>(drawn.Drawing()).back().Chars);
}

TEST(DisplayList, ClearStartsAfreshAndMarksNameThePicture) {
  Canvas canvas(795, 548, Canvas::Recording::On);
  const Layout layout = ComputeLayout(5, 795, 548);
  DrawBox(canvas, layout);
  canvas.MarkSection(Axis::X, -78, clRed);
  DrawBox(canvas, ComputeLayout(3, 795, 548));  // a new picture over the old one
  canvas.MarkSection(Axis::Z, 26, clBlue);
  canvas.MarkSection(Axis::Y, 0, clYellow);
  // The red mark at -78 belongs to the box of scale 5. Drawing the box of scale 3 begins a new
  // picture, so only the two marks after it count, in the order they were made.
  MarkedPicture picture = LastMarkedPicture(canvas.Drawing());
  EXPECT_EQ(picture.Scale, 3);
  EXPECT_EQ(picture.Sections,
            (std::vector<DisplayList::SectionMark>{{Axis::Z, 26, clBlue}, {Axis::Y, 0, clYellow}}));

  canvas.Clear(clWhite);
  ASSERT_EQ(canvas.Drawing().Ops.size(), 1u);
  EXPECT_EQ(std::get<DisplayList::Fill>(canvas.Drawing().Ops[0]).Color, clWhite);
  // Scale 0 means that no box has been drawn since the canvas was cleared.
  EXPECT_EQ(LastMarkedPicture(canvas.Drawing()).Scale, 0);
}

TEST(PictureFile, FormatFollowsTheExtensionInAnyCase) {
  const struct {
    const char* name;
    PictureFormat format;
  } cases[] = {
      {"a.png", PictureFormat::Png},
      {"a.svg", PictureFormat::Svg},
      {"dir.pdf/a.PDF", PictureFormat::Pdf},
      {"a.Svg", PictureFormat::Svg},
      {"a", PictureFormat::Png},
      {"/dev/full", PictureFormat::Png},
      {"a.svg.png", PictureFormat::Png},
      {"a.jpg", PictureFormat::Png},
  };
  // Only the last extension counts, and a name with none or an unknown one falls back to PNG.
  for (const auto& c : cases) EXPECT_EQ(PictureFormatOf(c.name), c.format) << c.name;
}

// The PNG is the canvas pixel for pixel and names the command and title in text chunks.
TEST(PictureFile, PngIsTheCanvasWithItsTexts) {
  Canvas canvas(795, 548, Canvas::Recording::On);
  DrawBox(canvas, ComputeLayout(5, 795, 548));
  const PictureInfo info{"2*z-x^2+y^2 = 0", "sections-cli render --scale 5 -o a.png", {}};
  QByteArray bytes = PictureBytes(canvas, PictureFormat::Png, info);
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "png");
  const QImage image = reader.read();
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), canvas.ToImage());
  EXPECT_EQ(image.text(QStringLiteral("Description")).toStdString(), info.Command);
  EXPECT_EQ(image.text(QStringLiteral("Title")).toStdString(), info.Title);
}

// Every format reports a folder that is not there and leaves nothing behind.
TEST(PictureFile, WriteIntoAMissingFolderGivesTheReason) {
  Canvas canvas(100, 80, Canvas::Recording::On);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"a.png", "a.svg", "a.pdf"}) {
    // The subfolder is never created, and it lies inside a fresh temporary folder, so the path is
    // certain to be missing.
    const std::string path = dir.filePath(QStringLiteral("missing/")).toStdString() + name;
    EXPECT_EQ(SavePicture(path, canvas, {}), "No such file or directory") << name;
  }
  // Neither the missing folder nor a partly written file may have been created.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Without a display list, or one without the sections' curves, there is nothing to draw a
// vector picture from; a canvas that records all but the curves keeps its section marks, which
// a picture of its pixels reads to say what it shows.
TEST(PictureFile, VectorPictureNeedsARecordingCanvas) {
  for (const Canvas::Recording recording :
       {Canvas::Recording::Off, Canvas::Recording::WithoutCurves}) {
    Canvas canvas(100, 80, recording);
    canvas.MarkSection(Axis::X, 3, clRed);
    canvas.AddCurves({});
    EXPECT_THROW(PictureBytes(canvas, PictureFormat::Svg, {}), std::logic_error);
    EXPECT_THROW(PictureBytes(canvas, PictureFormat::Pdf, {}), std::logic_error);
    EXPECT_FALSE(PictureBytes(canvas, PictureFormat::Png, {}).isEmpty());
    const bool marks = recording == Canvas::Recording::WithoutCurves;
    // The background's fill and the mark, without the curves.
    EXPECT_EQ(canvas.Drawing().Ops.size(), marks ? 2u : 0u);
  }
}

}  // namespace
}  // namespace sections
