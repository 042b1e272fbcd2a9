// The section window's turned view: turning by the mouse, the wheel and the keys, the ways back
// to the oblique view, sweeps and the explorer while turned, and saving the turned view.
#include <functional>

#include <QContextMenuEvent>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/texts.h"
#include "app_fixture.h"
#include "command_files.h"
#include "scene/picture_file.h"

namespace sections {
namespace {

using TurnedViewTest = AppTest;

const QPoint kOnPicture(300, 300);

void Drag(QPoint from, QPoint by) {
  QTest::mousePress(Form7, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Form7, from + by / 2);
  QTest::mouseMove(Form7, from + by);
  QTest::mouseRelease(Form7, Qt::LeftButton, Qt::NoModifier, from + by);
}

void Wheel(int notches) {
  QWheelEvent wheel(kOnPicture, Form7->mapToGlobal(kOnPicture), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Form7, &wheel);
}

// Chooses the entry of the picture's context menu with this text.
void ChooseFromMenu(const QString& entry) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, entry] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      timer->stop();
      timer->deleteLater();
      for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          return;
        }
      }
      menu->close();
    }
  });
  timer->start();
  QContextMenuEvent event(QContextMenuEvent::Mouse, kOnPicture, Form7->mapToGlobal(kOnPicture));
  QApplication::sendEvent(Form7, &event);
}

// The strokes of the turned view in color, in any shade of the depth cue.
int StrokesOf(const DisplayList& drawing, TColor color) {
  int count = 0;
  for (const DisplayList::Op& op : drawing.Ops) {
    const auto* stroke = std::get_if<DisplayList::Stroke>(&op);
    if (stroke == nullptr) continue;
    for (int band = 0; band < kDepthBands; ++band) {
      if (Faded(color, clGray, band) == stroke->Color) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// Every way of turning leaves the oblique view, every way back shows it again pixel for pixel,
// and the canvas beneath is never touched.
TEST_F(TurnedViewTest, TurningAndBackLeavesTheObliqueViewAsItWas) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn1);
  Click(Form7->BitBtn3);
  const QImage canvas = Form7->Canvas().ToImage();
  const QImage shown = Form7->grab().toImage();
  const std::function<void()> turns[] = {
      [] {
        Drag(kOnPicture, {40, -10});
      },
      [] { Wheel(2); },
      [] {
        QTest::mouseClick(Form7, Qt::LeftButton, Qt::NoModifier, kOnPicture);
        QTest::keyClick(Form7, Qt::Key_Left);
      },
      [] { ChooseFromMenu(kEnglishTexts.PerspectiveCommand.toString()); },
  };
  const std::function<void()> backs[] = {
      [] {
        QTest::mouseClick(Form7, Qt::LeftButton, Qt::NoModifier, kOnPicture);
        QTest::keyClick(Form7, Qt::Key_Home);
      },
      [] { QTest::mouseDClick(Form7, Qt::LeftButton, Qt::NoModifier, kOnPicture); },
      [] { ChooseFromMenu(kEnglishTexts.ObliqueViewCommand.toString()); },
  };
  for (const auto& turn : turns) {
    for (const auto& back : backs) {
      turn();
      ASSERT_TRUE(Form7->Turned());
      EXPECT_FALSE(Form7->grab().toImage() == shown);
      back();
      ASSERT_FALSE(Form7->Turned());
      EXPECT_TRUE(Form7->grab().toImage() == shown);
      EXPECT_TRUE(Form7->Canvas().ToImage() == canvas);
    }
  }
  // Dragging turns the front of the box with the pointer, the keys by 5 degrees; the wheel zooms.
  Form7->TurnView(Camera{30, 20});
  Drag(kOnPicture, {20, 10});
  EXPECT_EQ(Form7->ViewCamera(), (Camera{20, 25}));
  QTest::mouseClick(Form7, Qt::LeftButton, Qt::NoModifier, kOnPicture);
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
    QTest::keyClick(Form7, key);
  EXPECT_EQ(Form7->ViewCamera(), (Camera{10, 30}));
  Wheel(1);
  EXPECT_DOUBLE_EQ(Form7->ViewCamera().Zoom, 1.1);
  // A command button keeps its own keys.
  Form7->BitBtn1->setFocus();
  QTest::keyClick(Form7->BitBtn1, Qt::Key_Left);
  EXPECT_EQ(Form7->ViewCamera().Azimuth, 10);
  EXPECT_TRUE(errors.empty());
}

// A sweep while turned draws its sections on the canvas exactly as in the oblique view, and each
// appears in the turned view as it is found.
TEST_F(TurnedViewTest, SweepsWhileTurnedAddTheirSectionsAsTheyAreFound) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn3);
  const QImage oblique = Form7->Canvas().ToImage();
  Click(Form7->BitBtn6);  // a new box, by way of the scale page
  Submit(Form3->Edit1, u"5"_s);
  Submit(Form4->Edit1, u"2"_s);
  Submit(Form5->Edit1, u"1"_s);
  Click(Form6->BitBtn1);
  Form7->TurnView(Camera{30, 20});
  std::vector<int> seen;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const int strokes = StrokesOf(Form7->TurnedDrawing(), clBlue);
    if (seen.empty() || seen.back() != strokes) seen.push_back(strokes);
  });
  poll.start();
  Click(Form7->BitBtn3);
  poll.stop();
  EXPECT_TRUE(Form7->Turned());
  EXPECT_TRUE(Form7->Canvas().ToImage() == oblique);
  // The z family of the sample at N 5, frequency 2: 13 sections, all found on the way.
  ASSERT_GE(seen.size(), 10u);
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_GT(seen[k], seen[k - 1]);
  EXPECT_EQ(seen.back(), StrokesOf(Form7->TurnedDrawing(), clBlue));
  EXPECT_TRUE(errors.empty());
}

// The explorer's plane and section are drawn in white in the turned view too, and go with it.
TEST_F(TurnedViewTest, ExplorerOverlayIsDrawnInTheTurnedView) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn3);
  Form7->TurnView(Camera{30, 20});
  EXPECT_EQ(StrokesOf(Form7->TurnedDrawing(), clWhite), 0);
  Click(Form7->BitBtn9);
  EXPECT_GT(StrokesOf(Form7->TurnedDrawing(), clWhite), 0);
  Form8->Close();
  EXPECT_EQ(StrokesOf(Form7->TurnedDrawing(), clWhite), 0);
  EXPECT_TRUE(errors.empty());
}

// Saved while turned, the picture is the turned view as shown, and carries the command line with
// the view's angles that draws it again byte for byte, in each format.
TEST_F(TurnedViewTest, SavedTurnedViewCarriesItsAnglesAndIsDrawnAgainByThem) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn1);
  Form7->TurnView(Camera{30, 20});
  Drag(kOnPicture, {15, 21});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"turned.png", "turned.svg", "turned.pdf"}) {
    const QString saved = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(Application.Dispatch([&] { Form7->SavePictureTo(saved); }));
    const std::string command = Form7->RenderCommand(name);
    EXPECT_EQ(command,
              "sections-cli render --scale 5 --frequency 2 --resolution 1 --expr '2*z=x^2-y^2' "
              "--sweep x --view 22.5,30.5 -o " +
                  std::string(name));
    if (QByteArray(name).endsWith(".png")) {
      const QImage image = QImageReader(saved).read();
      EXPECT_EQ(image.text(u"Description"_s).toStdString(), command);
      EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32) ==
                  DrawingImage(Form7->TurnedDrawing(), Form7->size()));
    }
    const QByteArray again =
        FileOfCommand(QString::fromStdString(command), QString::fromLatin1(name));
    if (QByteArray(name).endsWith(".pdf")) {
      // A PDF holds the moment it was written.
      EXPECT_EQ(again.size(), Contents(saved).size()) << name;
    } else {
      EXPECT_EQ(again, Contents(saved)) << name;
    }
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
