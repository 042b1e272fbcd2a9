// Vector pictures of the sample's three families: the SVG's section groups against the pixels
// each section painted, the PDF rendered back against the PNG, and the steps a picture is made
// of read back from its marks.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/picture_file.h"
#include "sections/picture_texts.h"
#include "sections/recipe.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"
#include "svg_paths.h"

namespace sections {
namespace {

// The sample at N = 5, frequency 1, resolution 1, its x, y and z families drawn section by
// section as RunSweep draws them, with what each section painted.
struct DrawnSample {
  struct Section {
    TColor Color;
    bool Traced;                // it added a line or dots to the display list
    std::vector<bool> InColor;  // after the section, before the axes: pixels in its colour
  };

  DrawnSample() {
    SectionState state;
    state.Parameters.ScaleN = 5;
    state.Parameters.Frequency = 1;
    state.Parameters.Resolution = 1;
    state.Parameters.SurfaceExpr = kSampleSurfaceExpr;
    ComputeSharedLayout(state);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      const int reach = state.Layout.UnitPx * SweepCount(state.Layout, axis);
      for (int offset = -reach; offset <= reach; offset += state.Layout.UnitPx) {
        const std::size_t before = canvas.Drawing().Ops.size();
        DrawSection(state, canvas, view, axis, offset, SweepColor(axis));
        Section section{SweepColor(axis), false, {}};
        for (std::size_t i = before; i < canvas.Drawing().Ops.size(); ++i) {
          section.Traced = section.Traced ||
                           std::holds_alternative<DisplayList::Curves>(canvas.Drawing().Ops[i]);
        }
        section.InColor.resize(static_cast<std::size_t>(canvas.Width() * canvas.Height()));
        for (int y = 0; y < canvas.Height(); ++y) {
          for (int x = 0; x < canvas.Width(); ++x) {
            section.InColor[static_cast<std::size_t>(y * canvas.Width() + x)] =
                canvas.Pixel(x, y) == section.Color;
          }
        }
        sections.push_back(std::move(section));
        ComputeSharedLayout(state);
        DrawAxes(canvas, state.Layout);
      }
    }
  }

  Canvas canvas{kDesignClientWidth, kDesignClientHeight, Canvas::Recording::On};
  std::vector<Section> sections;
};

const DrawnSample& Sample() {
  static const DrawnSample sample;
  return sample;
}

QColor ShownColor(TColor color) {
  return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                static_cast<int>(BlueOf(color)));
}

// The SVG's groups that stroke paths in a section colour, in document order, with the points of
// their paths.
struct SvgGroup {
  QColor Stroke;
  std::vector<QPointF> Points;
};

std::vector<SvgGroup> SectionGroups(const QByteArray& svg, QString* description) {
  const QList<QColor> families = {ShownColor(clRed), ShownColor(clYellow), ShownColor(clBlue)};
  std::vector<SvgGroup> groups;
  std::vector<QColor> strokes;  // of the open <g> elements
  bool lastGroupUsed = false;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"desc") {
      *description = xml.readElementText();
    } else if (xml.isStartElement() && xml.name() == u"g") {
      strokes.emplace_back(xml.attributes().value(QLatin1String("stroke")).toString());
      lastGroupUsed = false;
    } else if (xml.isEndElement() && xml.name() == u"g") {
      strokes.pop_back();
    } else if (xml.isStartElement() && xml.name() == u"path" && !strokes.empty() &&
               families.contains(strokes.back())) {
      if (!lastGroupUsed) groups.push_back({strokes.back(), {}});
      lastGroupUsed = true;
      for (const QPolygonF& subpath : PathPoints(xml.attributes().value(QLatin1String("d")))) {
        groups.back().Points.insert(groups.back().Points.end(), subpath.begin(), subpath.end());
      }
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return groups;
}

// Each traced section is one group of paths in its family's colour, whose points lie on edges
// between pixels that section painted and their neighbours: within a pixel of a painted pixel's
// centre either way.
TEST(VectorPicture, SvgHoldsAGroupPerSectionBesideItsPaintedPixels) {
  const DrawnSample& sample = Sample();
  const PictureInfo info{"2*z-x^2+y^2 = 0", "sections-cli render --scale 5 -o 'a&b<c>.svg'", {}};
  QString description;
  const std::vector<SvgGroup> groups =
      SectionGroups(PictureBytes(sample.canvas, PictureFormat::Svg, info), &description);
  EXPECT_EQ(description.toStdString(), info.Command);

  std::vector<const DrawnSample::Section*> traced;
  for (const auto& section : sample.sections) {
    if (section.Traced) traced.push_back(&section);
  }
  ASSERT_GE(traced.size(), 20u);  // of the 25 sections; the others start no trace
  ASSERT_EQ(groups.size(), traced.size());
  const int width = sample.canvas.Width();
  const int height = sample.canvas.Height();
  for (std::size_t k = 0; k < groups.size(); ++k) {
    EXPECT_EQ(groups[k].Stroke, ShownColor(traced[k]->Color)) << k;
    ASSERT_FALSE(groups[k].Points.empty()) << k;
    int far = 0;
    for (const QPointF& p : groups[k].Points) {
      bool near = false;
      for (int row = static_cast<int>(p.y()) - 2; row <= static_cast<int>(p.y()) + 2; ++row) {
        for (int column = static_cast<int>(p.x()) - 2; column <= static_cast<int>(p.x()) + 2;
             ++column) {
          near = near || (column >= 0 && row >= 0 && column < width && row < height &&
                          std::abs(p.x() - (column + 0.5)) <= 1 + kCurveTolerance &&
                          std::abs(p.y() - (row + 0.5)) <= 1 + kCurveTolerance &&
                          traced[k]->InColor[static_cast<std::size_t>(row * width + column)]);
        }
      }
      far += near ? 0 : 1;
    }
    EXPECT_EQ(far, 0) << "section group " << k;
  }
}

// However many sections, the SVG writes the axes' numbers and letters once, all before the first
// section, so that the sections lie over them; before, the axes were written again after every
// section, over it.
TEST(VectorPicture, AxesOnceWithTheSectionsOverTheNumbers) {
  const DrawnSample& sample = Sample();
  const QByteArray svg = PictureBytes(sample.canvas, PictureFormat::Svg, {});
  const Layout layout = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  Canvas fonts(1, 1);
  fonts.Font.Size = 12;
  const std::size_t texts = AxisNumbers(fonts, layout).size() + 3;  // and X, Y, Z
  EXPECT_EQ(static_cast<std::size_t>(svg.count("<text")), texts);
  const qsizetype lastText = svg.lastIndexOf("<text");
  const qsizetype firstCurve = svg.indexOf("stroke=\"#ff0000\"");
  ASSERT_GE(firstCurve, 0);
  EXPECT_LT(lastText, firstCurve);
}

// A saved picture says what it shows in its language: the typed equation as its title and in the
// strip under it with the parameters, and a legend of the families drawn in the column at its
// right; the PNG's box area stays the canvas's pixels.
TEST(VectorPicture, CaptionInEitherLanguage) {
  const DrawnSample& sample = Sample();
  const std::vector<Axis> families = FamiliesDrawn(sample.canvas.Drawing());
  EXPECT_EQ(families, (std::vector<Axis>{Axis::X, Axis::Y, Axis::Z}));
  struct Case {
    MessageLanguage language;
    const char* parameters;
    const char* heading;
  };
  for (const Case& c :
       {Case{MessageLanguage::English, "N = 5, frequency 1, coefficient 1", "sections"},
        Case{MessageLanguage::Russian, "N = 5, частота 1, коэффициент 1", "сечения"}}) {
    const PictureCaption caption =
        SectionPictureCaption(c.language, "2*z=x^2-y^2", 5, 1, 1, families);
    const PictureInfo info{"2*z=x^2-y^2", "sections-cli render --scale 5 -o a.svg", caption};
    const QByteArray svg = PictureBytes(sample.canvas, PictureFormat::Svg, info);
    EXPECT_TRUE(svg.contains("<title>2*z=x^2-y^2</title>")) << c.heading;
    // The texts of the document run together (a line of two scripts is two texts).
    QString texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace()) {
        texts += xml.text();
      }
    }
    for (const char* words : {c.parameters, c.heading, "2*z=x^2-y^2", "x = h", "y = h", "z = h"}) {
      EXPECT_TRUE(texts.contains(QString::fromUtf8(words))) << words;
    }
    QImage png;
    ASSERT_TRUE(png.loadFromData(PictureBytes(sample.canvas, PictureFormat::Png, info)));
    const QRect box(0, 0, 706, 500);
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32).copy(box),
              sample.canvas.ToImage().copy(box));
    EXPECT_NE(png.convertToFormat(QImage::Format_RGB32), sample.canvas.ToImage());
  }
}

// Where either picture has a pixel of a family's colour, the other has one within two pixels,
// for nearly all of them: the PDF draws the lines of the PNG, a little wider and smoothed.
TEST(VectorPicture, PdfRendersTheLinesOfThePng) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const DrawnSample& sample = Sample();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
  ASSERT_EQ(SavePicture(pdf.toStdString(), sample.canvas, {}), "");
  QProcess render;
  render.start(pdftoppm,
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(60000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QImage page(dir.filePath(QStringLiteral("page.png")));
  ASSERT_EQ(page.size(), QSize(sample.canvas.Width(), sample.canvas.Height()));

  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           120;
  };
  const auto within = [](int x, int y, int w, int h, const auto& has) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && has(x + dx, y + dy))
          return true;
    return false;
  };
  const int w = page.width();
  const int h = page.height();
  for (const TColor color : {clRed, clYellow, clBlue}) {
    const QColor shown = ShownColor(color);
    const auto inPng = [&](int x, int y) { return sample.canvas.Pixel(x, y) == color; };
    const auto inPdf = [&](int x, int y) { return near(page.pixelColor(x, y), shown); };
    int png = 0, pngMatched = 0, pdfPixels = 0, pdfMatched = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (inPng(x, y)) {
          ++png;
          pngMatched += within(x, y, w, h, inPdf) ? 1 : 0;
        }
        if (inPdf(x, y)) {
          ++pdfPixels;
          pdfMatched += within(x, y, w, h, inPng) ? 1 : 0;
        }
      }
    }
    ASSERT_GT(png, 1000) << std::hex << color;
    EXPECT_GT(pngMatched, png * 95 / 100) << std::hex << color;
    EXPECT_GT(pdfMatched, pdfPixels * 95 / 100) << std::hex << color;
  }
}

// The marks name the picture's steps: a whole family in order is one sweep, anything else (a
// family cut short by another sweep pressed during it, a section resumed after it, a section
// drawn alone) a section each.
TEST(PictureRecipe, StepsFromTheMarkedSections) {
  const Layout layout = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);  // u 26
  using Mark = DisplayList::SectionMark;
  const auto family = [](Axis axis, int reach, int step, TColor color) {
    std::vector<Mark> marks;
    for (int offset = -reach; offset <= reach; offset += step)
      marks.push_back({axis, offset, color});
    return marks;
  };
  std::vector<Mark> marks = family(Axis::X, 78, 26, clRed);
  const std::vector<Mark> y = family(Axis::Y, 130, 26, clYellow);
  marks.push_back({Axis::Y, -130, clYellow});  // cut short by a whole y family
  marks.insert(marks.end(), y.begin(), y.end());
  marks.push_back({Axis::Y, -104, clYellow});  // the cut one's section, finished after it
  marks.push_back({Axis::Z, 26, clBlue});
  const std::vector<DrawStep> expected = {SweepStep{Axis::X}, SectionStep{Axis::Y, -130},
                                          SweepStep{Axis::Y}, SectionStep{Axis::Y, -104},
                                          SectionStep{Axis::Z, 26}};
  EXPECT_EQ(StepsOf(marks, layout, 1), expected);
  // At frequency 2 the same marks are no whole family.
  EXPECT_EQ(StepsOf(family(Axis::X, 78, 26, clRed), layout, 2).size(), 7u);
  EXPECT_EQ(StepsOf(family(Axis::X, 78, 13, clRed), layout, 2),
            (std::vector<DrawStep>{SweepStep{Axis::X}}));
}

TEST(PictureRecipe, CommandLineQuotesWhatAShellWouldRead) {
  RenderRecipe recipe{
      "2*z-x^2+y^2", 5, 640, 480, 2, 4, {SweepStep{Axis::Z}, SectionStep{Axis::X, -13}}, {}, {}};
  EXPECT_EQ(RenderCommandLine(recipe, "it's here.png"),
            "sections-cli render --scale 5 --size 640x480 --frequency 2 --resolution 4 --expr "
            "'2*z-x^2+y^2' --sweep z --section x:-13 -o 'it'\\''s here.png'");
  recipe.Width = kDesignClientWidth;
  recipe.Height = kDesignClientHeight;
  recipe.Expr = "x+y";
  recipe.Steps.clear();
  EXPECT_EQ(RenderCommandLine(recipe, "a.svg"),
            "sections-cli render --scale 5 --frequency 2 --resolution 4 --expr x+y -o a.svg");
  // A turned view: its angles, and the zoom and perspective only when they are not the default.
  recipe.View = ViewAngles{37.5, -20, 1, false};
  EXPECT_EQ(RenderCommandLine(recipe, "a.pdf"),
            "sections-cli render --scale 5 --frequency 2 --resolution 4 --expr x+y --view 37.5,-20 "
            "-o a.pdf");
  recipe.View = ViewAngles{0.1, 90, 1.1 * 1.1, true};
  recipe.Smooth = true;
  EXPECT_EQ(RenderCommandLine(recipe, "a.png"),
            "sections-cli render --scale 5 --frequency 2 --resolution 4 --expr x+y --view 0.1,90 "
            "--zoom 1.2100000000000002 --perspective --smooth -o a.png");
}

// The atlas of a family, or one section alone, in the picture's language.
TEST(PictureRecipe, AtlasCommandLine) {
  AtlasRecipe recipe{"x^2+y^2+z^2=4", 5, 2, 20, Axis::Y, std::nullopt, {}};
  EXPECT_EQ(AtlasCommandLine(recipe, "a b.svg"),
            "sections-cli atlas --scale 5 --frequency 2 --resolution 20 --axis y --expr "
            "'x^2+y^2+z^2=4' -o 'a b.svg'");
  recipe.Section = -13;
  recipe.Language = LanguageWord(MessageLanguage::Russian);
  recipe.Smooth = true;
  EXPECT_EQ(AtlasCommandLine(recipe, "a.png"),
            "sections-cli atlas --scale 5 --frequency 2 --resolution 20 --axis y --expr "
            "'x^2+y^2+z^2=4' --section -13 --lang ru --smooth -o a.png");
}

}  // namespace
}  // namespace sections
