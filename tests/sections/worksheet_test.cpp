// The worksheet's paper: its colours against white, the paper each locale prints on, and a
// printed page rendered back to see the colours it was painted in.
#include <cstdlib>
#include <string>
#include <vector>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/color.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "sections/worksheet.h"

namespace sections {
namespace {

TEST(PaperColors, ContrastRatioIsWcags) {
  struct Case {
    TColor A, B;
    double Ratio;
  };
  // RGB values as TColor: red in the low byte.
  for (const Case& c :
       {Case{clBlack, clWhite, 21.0}, Case{clWhite, clWhite, 1.0}, Case{clWhite, clBlack, 21.0},
        Case{clRed, clWhite, 4.00}, Case{clBlue, clWhite, 8.59}, Case{clYellow, clWhite, 1.07},
        Case{0x767676, clWhite, 4.54}}) {
    EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.01) << std::hex << c.A << " on " << c.B;
  }
}

TEST(PaperColors, SectionsStandOutOnWhiteAndTheBoxIsDark) {
  const TColor paper = PaperColor(Canvas::kBackground);
  EXPECT_EQ(paper, clWhite);
  EXPECT_EQ(PaperColor(clSilver), clWhite);  // the faces and the numbers' cells
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    EXPECT_GE(ContrastRatio(PaperColor(SweepColor(axis)), paper), 3.0) << AxisLetter(axis);
  }
  // Yellow turns to amber: still more red than blue, green between.
  const TColor amber = PaperColor(clYellow);
  EXPECT_GT(RedOf(amber), GreenOf(amber));
  EXPECT_GT(GreenOf(amber), BlueOf(amber));
  EXPECT_GE(ContrastRatio(PaperColor(clOlive), paper), 7.0);
  EXPECT_EQ(PaperColor(clBlack), clBlack);
}

TEST(Paper, LetterWhereTheTerritoryPrintsOnIt) {
  struct Case {
    const char* Locale;
    QPageSize::PageSizeId Paper;
  };
  for (const Case& c : {Case{"en_US.UTF-8", QPageSize::Letter}, Case{"fr_CA", QPageSize::Letter},
                        Case{"es_MX.UTF-8", QPageSize::Letter}, Case{"en_PH", QPageSize::Letter},
                        Case{"es_CL", QPageSize::Letter}, Case{"ru_RU.UTF-8", QPageSize::A4},
                        Case{"en_GB.UTF-8", QPageSize::A4}, Case{"es_ES", QPageSize::A4},
                        Case{"en_AU", QPageSize::A4}, Case{"C", QPageSize::A4},
                        Case{"POSIX", QPageSize::A4}, Case{"de", QPageSize::A4}}) {
    EXPECT_EQ(PaperOf(QLocale(QString::fromLatin1(c.Locale))), c.Paper) << c.Locale;
  }
}

// Counts the pixels of image within a small distance of color.
int PixelsNear(const QImage& image, QColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
              std::abs(p.blue() - color.blue()) <
          40)
        ++count;
    }
  }
  return count;
}

// The sample's three families on a page in either language, rendered back: white paper, no
// window grey or silver grounds, no yellow or olive anywhere, the amber of y = h and the red and blue of the others.
TEST(Worksheet, PrintsInPaperColours) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  Canvas canvas(kDesignClientWidth, kDesignClientHeight, Canvas::Recording::On);
  const Layout layout = ComputeLayout(5, canvas.Width(), canvas.Height());
  DrawBox(canvas, layout);
  SectionState state;
  state.ClientWidth = canvas.Width();
  state.ClientHeight = canvas.Height();
  state.Parameters.ScaleN = 5;
  state.Parameters.Frequency = 1;
  state.Parameters.Resolution = 1;
  state.Parameters.SurfaceExpr = kSampleSurfaceExpr;
  state.Layout = layout;
  SectionObserver observer;
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, observer, axis);
  }
  for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Russian}) {
    const Worksheet sheet = SectionWorksheet(language, "2*z=x^2-y^2", 5, 1, 1, canvas.Drawing(),
                                             QSize(canvas.Width(), canvas.Height()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WorksheetPdf(sheet, WorksheetPageLayout(QPageSize::A4, QPageLayout::Portrait)));
    file.close();
    QProcess render;
    render.start(pdftoppm,
                 {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_GT(PixelsNear(page, Qt::white), page.width() * page.height() / 2);
    // Grey and silver also stand at the antialiased edges of dark lines and letters: their
    // absence is that of the grounds, which would cover far more than half the page.
    for (const TColor absent : {clYellow, clOlive})
      EXPECT_EQ(PixelsNear(page, ToQColor(absent)), 0) << "colour " << absent;
    for (const TColor present : {clRed, clBlue, PaperColor(clYellow)})
      EXPECT_GT(PixelsNear(page, ToQColor(present)), 100) << "colour " << present;
  }
}

}  // namespace
}  // namespace sections
