// Saving the section window's picture and the explorer's view: the files, the command line they
// carry, the dialog, the confirmation, the context menu and the error box.
#include <functional>
#include <optional>
#include <string>

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/texts.h"
#include "app_fixture.h"
#include "command_files.h"
#include "scene/canvas.h"
#include "scene/picture_file.h"
#include "section_log.h"
#include "when_shown.h"

namespace sections {
namespace {

using SavePictureTest = AppTest;

// Ctrl+S in window, once it is the active window, where its shortcut works.
void PressCtrlS(QWidget* window = Form7) {
  window->activateWindow();  // a closed dialog does not give it back on the offscreen platform
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
}

// The lines and curves an SVG strokes in color.
int CurvesIn(const QByteArray& svg, TColor color) {
  const QString stroke = ToQColor(color).name();
  int lines = 0;
  QString groupStroke;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"g") {
      groupStroke = xml.attributes().value(QLatin1String("stroke")).toString();
    } else if (xml.isStartElement() && (xml.name() == u"polyline" || xml.name() == u"path") &&
               groupStroke == stroke) {
      ++lines;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return lines;
}

// The sample's x family, then y cut short by z pressed during it: the file is the canvas exactly
// in the box area (the equation, the parameters and the legend stand in the margins, where the
// window has its labels and commands), and the command line in it, run by a shell, writes the
// same file byte for byte.
TEST_F(SavePictureTest, PngIsTheCanvasAndItsCommandDrawsItAgain) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn1);
  SectionLog log;
  log.OnSectionAfter(u"y= -4.000"_s, [] { Click(Form7->BitBtn3); });
  Click(Form7->BitBtn2);
  QTemporaryDir window;
  ASSERT_TRUE(window.isValid());
  const QString saved = window.filePath(u"sample.png"_s);
  ASSERT_TRUE(Application.Dispatch([&] { Form7->SavePictureTo(saved); }));

  QImageReader reader(saved);
  const QImage image = reader.read();
  const QRect box(0, 0, 706, 500);
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32).copy(box),
            Form7->Canvas().ToImage().copy(box));
  EXPECT_NE(image.convertToFormat(QImage::Format_RGB32), Form7->Canvas().ToImage());
  EXPECT_EQ(image.text(u"Title"_s), u"2*z=x^2-y^2"_s);
  const QString command = image.text(u"Description"_s);
  EXPECT_EQ(command.toStdString(),
            "sections-cli render --scale 5 --frequency 1 --resolution 1 --expr '2*z=x^2-y^2' "
            "--sweep x --section y:-130 --section y:-104 --sweep z --section y:-78 -o sample.png");
  EXPECT_EQ(FileOfCommand(command, u"sample.png"_s), Contents(saved));
  EXPECT_TRUE(errors.empty());
}

// A picture file's title, the command line it carries, and its texts run together (in an SVG
// a line of two scripts is two texts).
struct SvgWords {
  QString Title;
  QString Command;
  QString Texts;
};

SvgWords WordsOf(const QByteArray& svg) {
  SvgWords words;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"title") {
      words.Title = xml.readElementText();
    } else if (xml.isStartElement() && xml.name() == u"desc") {
      words.Command = xml.readElementText();
    } else if (xml.isCharacters() && !xml.isWhitespace()) {
      words.Texts += xml.text();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return words;
}

// A PDF's Title (pdfinfo) and its text run together (pdftotext), or nothing without poppler.
std::optional<SvgWords> PdfWords(const QString& path) {
  const auto run = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
  };
  const QString pdfinfo = QStandardPaths::findExecutable(u"pdfinfo"_s);
  const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
  if (pdfinfo.isEmpty() || pdftotext.isEmpty()) return std::nullopt;
  SvgWords words;
  const QRegularExpression title(u"^Title:\\s*(.*)$"_s, QRegularExpression::MultilineOption);
  words.Title = title.match(run(pdfinfo, {u"-enc"_s, u"UTF-8"_s, path})).captured(1);
  words.Texts = run(pdftotext, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s}).simplified();
  words.Texts.remove(u' ');
  return words;
}

// What the explorer's saved pictures say in each language of the lesson.
struct ExplorerWords {
  const char* name;
  int code;              // the title page's language button
  const char* language;  // on the command line
  const char* description;
  const char* parameters;  // in the atlas's strip
};

void PrintTo(const ExplorerWords& words, std::ostream* out) {
  *out << words.name;
}

class ExplorerSaveTest : public AppTest, public ::testing::WithParamInterface<ExplorerWords> {};

// The explorer's view at z = 0.5 is saved with its heading over it and its description under it,
// in the lesson's language, the canvas's pixels between them, titled with the equation as typed
// and carrying the atlas command of that one section, which draws it again byte for byte. The
// atlas is saved as the atlas alone, without the white frame that marks the current section in
// the window, with the equation and the parameters in a strip added under it; as a vector
// picture with the family's command and its sections as lines in the family's colour.
TEST_P(ExplorerSaveTest, SavesSayWhatTheyShowInTheLessonsLanguage) {
  const ExplorerWords& words = GetParam();
  const QString equation = u"2*z=x^2-y^2"_s;
  const QString heading = u"z = 0.500"_s;
  const QString description = QString::fromUtf8(words.description);
  const QString parameters = QString::fromUtf8(words.parameters);
  WalkToSummary(words.code, u"5"_s, u"2"_s, u"1"_s);
  Click(Form6->BitBtn1);
  Click(Form7->BitBtn9);
  QTest::keyClick(Form8->TrackBar1, Qt::Key_Up);
  ASSERT_EQ(Form8->Offset(), 13);
  ASSERT_EQ(Form8->Label2->Caption(), description);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto save = [&](const QString& name) {
    EXPECT_TRUE(Application.Dispatch([&] { Form8->SavePictureTo(dir.filePath(name)); }));
    return dir.filePath(name);
  };

  const QString view = save(u"view.png"_s);
  const QImage image = QImageReader(view).read().convertToFormat(QImage::Format_RGB32);
  const QImage canvas = Form8->Canvas.ToImage();
  ASSERT_EQ(image.size(), canvas.size());
  const QRect between(0, 24, canvas.width(), canvas.height() - 2 * 24);
  EXPECT_EQ(image.copy(between), canvas.copy(between));
  EXPECT_NE(image.copy(0, 0, 300, 24), canvas.copy(0, 0, 300, 24));      // the heading
  EXPECT_NE(image.copy(0, 580, 300, 20), canvas.copy(0, 580, 300, 20));  // the description
  EXPECT_EQ(QImageReader(view).read().text(u"Title"_s), equation);
  const QString command = QImageReader(view).read().text(u"Description"_s);
  EXPECT_EQ(command.toStdString(),
            "sections-cli atlas --scale 5 --frequency 2 --resolution 1 --axis z --expr "
            "'2*z=x^2-y^2' --section 13" +
                std::string(words.language) + " -o view.png");
  EXPECT_EQ(FileOfCommand(command, u"view.png"_s), Contents(view));
  const SvgWords svg = WordsOf(Contents(save(u"view.svg"_s)));
  EXPECT_EQ(svg.Title, equation);
  EXPECT_TRUE(svg.Texts.contains(heading) && svg.Texts.contains(description))
      << svg.Texts.toStdString();
  if (const std::optional<SvgWords> pdf = PdfWords(save(u"view.pdf"_s))) {
    EXPECT_EQ(pdf->Title, equation);
    for (QString text : {heading, description})
      EXPECT_TRUE(pdf->Texts.contains(text.remove(u' '))) << pdf->Texts.toStdString();
  }

  Click(Form8->BitBtn4);  // the atlas, its z = 0.500 framed in white on the window
  const QRect cell = Form8->SelectedCell().value_or(QRect());
  ASSERT_EQ(cell, QRect(450, 150, 150, 150));  // 13 views, 4 a row
  const QImage shown = Form8->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage atlas =
      QImageReader(save(u"atlas.png"_s)).read().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(atlas.size(), QSize(600, 600 + kCaptionStripRows));
  EXPECT_EQ(atlas.copy(0, 0, 600, 600), Form8->Canvas.ToImage());
  int framedOnWindow = 0;
  int framedInFile = 0;
  for (int x = cell.left(); x <= cell.right(); ++x) {
    for (const int y : {cell.top(), cell.bottom()}) {
      framedOnWindow += shown.pixel(x, y + TForm8::kViewTop) == qRgb(255, 255, 255) ? 1 : 0;
      framedInFile += atlas.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
  }
  EXPECT_EQ(framedOnWindow, 2 * cell.width());
  EXPECT_LT(framedInFile, cell.width() / 2);
  const QByteArray atlasSvg = Contents(save(u"atlas.svg"_s));
  EXPECT_TRUE(
      atlasSvg.contains("<desc>sections-cli atlas --scale 5 --frequency 2 --resolution 1 "
                        "--axis z --expr '2*z=x^2-y^2'" +
                        QByteArray(words.language) + " -o atlas.svg</desc>"))
      << atlasSvg.left(2000).toStdString();
  EXPECT_GE(CurvesIn(atlasSvg, clBlue), 13);  // at least a line for each of the 13 sections
  const SvgWords atlasWords = WordsOf(atlasSvg);
  EXPECT_EQ(atlasWords.Title, equation);
  EXPECT_TRUE(atlasWords.Texts.contains(equation) && atlasWords.Texts.contains(parameters))
      << atlasWords.Texts.toStdString();
  if (const std::optional<SvgWords> pdf = PdfWords(save(u"atlas.pdf"_s))) {
    EXPECT_EQ(pdf->Title, equation);
    QString spaced = parameters;
    EXPECT_TRUE(pdf->Texts.contains(spaced.remove(u' '))) << pdf->Texts.toStdString();
  }
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, ExplorerSaveTest,
    ::testing::Values(ExplorerWords{"English", 2, "", "open curves: 2",
                                    "N = 5, frequency 2, coefficient 1, sections z = h"},
                      ExplorerWords{"Russian", 1, " --lang ru", "незамкнутых линий: 2",
                                    "N = 5, частота 2, коэффициент 1, сечения z = h"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavePictureTest, VectorFilesCarryTheCommandToo) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn3);
  QTemporaryDir dir;
  for (const QString& name : {u"a.svg"_s, u"a.pdf"_s}) {
    ASSERT_TRUE(Application.Dispatch([&] { Form7->SavePictureTo(dir.filePath(name)); }));
    const QByteArray bytes = Contents(dir.filePath(name));
    // The SVG's <desc> holds it as text, the PDF's Subject in UTF-16 as hexadecimal digits.
    const QString tail = u"--sweep z -o "_s + name;
    const QByteArray utf16(reinterpret_cast<const char*>(tail.utf16()), tail.size() * 2);
    QByteArray bigEndian;
    for (qsizetype i = 0; i < utf16.size(); i += 2) bigEndian += QByteArray{utf16[i + 1], utf16[i]};
    EXPECT_TRUE(bytes.contains(tail.toUtf8()) || bytes.contains(bigEndian.toHex()))
        << name.toStdString();
  }
}

// In either window.
TEST_F(SavePictureTest, WriteIntoAMissingFolderIsAnErrorBoxWithTheReason) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  Click(Form7->BitBtn9);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"missing/a.svg"_s);
  EXPECT_FALSE(Application.Dispatch([&] { Form7->SavePictureTo(path); }));
  EXPECT_FALSE(Application.Dispatch([&] { Form8->SavePictureTo(path); }));
  ASSERT_EQ(errors.size(), 2u);
  for (const QString& error : errors) {
    EXPECT_EQ(error, u"The picture was not saved to “"_s + path + u"”: no such file or folder"_s);
  }
}

// Ctrl+S opens the dialog in the program's language; a name without an extension takes the
// chosen type's; an existing file is replaced only after Replace, and No goes back to the
// dialog.
TEST_F(SavePictureTest, DialogSavesAndAsksBeforeReplacing) {
  WalkToSummary(1, u"5"_s, u"1"_s, u"1"_s);
  Click(Form6->BitBtn1);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"picture.svg"_s);
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), kRussianTexts.SavePictureTitle.toString());
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Сохранить"_s);
    dialog->selectNameFilter(kRussianTexts.PictureFilters[1].toString());
    dialog->selectFile(dir.filePath(u"picture"_s));
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  PressCtrlS();
  const QByteArray first = Contents(path);
  ASSERT_TRUE(first.startsWith("<?xml"));

  Click(Form7->BitBtn3);  // the picture changes; the file must not unless replaced
  bool askedAgain = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectFile(path);
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->text(), u"Файл «picture.svg» уже есть. Заменить его?"_s);
      WhenShown<QFileDialog>([&](QFileDialog* again) {
        askedAgain = true;
        again->reject();
      });
      box->button(QMessageBox::No)->click();
    });
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  PressCtrlS();
  EXPECT_TRUE(askedAgain);
  EXPECT_EQ(Contents(path), first);

  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectFile(path);
    WhenShown<QMessageBox>([](QMessageBox* box) {
      EXPECT_EQ(box->button(QMessageBox::Yes)->text(), u"Заменить"_s);
      box->button(QMessageBox::Yes)->click();
    });
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  PressCtrlS();
  EXPECT_NE(Contents(path), first);
  EXPECT_TRUE(errors.empty());
}

// The picture's context menu has the entry in the page's language; the command buttons have
// none.
TEST_F(SavePictureTest, ContextMenuOffersToSaveThePicture) {
  for (const int language : {1, 2}) {
    WalkToSummary(language, u"5"_s, u"1"_s, u"1"_s);
    Click(Form6->BitBtn1);
    QString entry;
    WhenShown<QMenu>([&](QMenu* menu) {
      entry = menu->actions().value(0)->text();
      menu->close();
    });
    QContextMenuEvent onPicture(QContextMenuEvent::Mouse, QPoint(300, 300),
                                Form7->mapToGlobal(QPoint(300, 300)));
    QApplication::sendEvent(Form7, &onPicture);
    EXPECT_EQ(entry, TextsFor(language == 1 ? MessageLanguage::Russian : MessageLanguage::English)
                         .SavePictureCommand.toString());
    Click(Form7->BitBtn7);  // back to the start for the other language
  }
  QContextMenuEvent onButton(QContextMenuEvent::Mouse, Form7->BitBtn1->geometry().center(),
                             Form7->mapToGlobal(Form7->BitBtn1->geometry().center()));
  WalkToSummary(2, u"5"_s, u"1"_s, u"1"_s);
  Click(Form6->BitBtn1);
  QApplication::sendEvent(Form7, &onButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The explorer's own Ctrl+S opens the same dialog in the page's language, suggesting
// section.png, and saves its view; the view's context menu has the entry, the controls under it
// have none.
TEST_F(SavePictureTest, ExplorerSavesByCtrlSAndByItsViewsContextMenu) {
  WalkToSummary(1, u"5"_s, u"1"_s, u"1"_s);
  Click(Form6->BitBtn1);
  Click(Form7->BitBtn9);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"explorer.pdf"_s);
  QString suggested;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), kRussianTexts.SavePictureTitle.toString());
    suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  PressCtrlS(Form8);
  EXPECT_EQ(suggested, u"section.png"_s);
  EXPECT_TRUE(Contents(path).startsWith("%PDF"));

  QString entry;
  WhenShown<QMenu>([&](QMenu* menu) {
    entry = menu->actions().value(0)->text();
    menu->close();
  });
  const QPoint onView(300, TForm8::kViewTop + 300);
  QContextMenuEvent onPicture(QContextMenuEvent::Mouse, onView, Form8->mapToGlobal(onView));
  QApplication::sendEvent(Form8, &onPicture);
  EXPECT_EQ(entry, kRussianTexts.SavePictureCommand.toString());
  for (QWidget* control :
       {static_cast<QWidget*>(Form8->TrackBar1), static_cast<QWidget*>(Form8->BitBtn4)}) {
    const QPoint at = control->geometry().center();
    QContextMenuEvent onControl(QContextMenuEvent::Mouse, at, Form8->mapToGlobal(at));
    QApplication::sendEvent(Form8, &onControl);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  EXPECT_TRUE(errors.empty());
}

// Asked during a sweep, the dialog (saving's, printing's) opens once the sweep has ended, on the
// finished picture.
TEST_F(SavePictureTest, DialogsAskedDuringASweepWaitForItsEnd) {
  struct Case {
    Qt::Key Key;  // with Ctrl
    const char* Dialog;
  };
  for (const Case& c : {Case{Qt::Key_S, "QFileDialog"}, Case{Qt::Key_P, "QPrintDialog"}}) {
    OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
    SectionLog log;
    bool sweepEnded = false;
    bool askedAfterTheEnd = false;
    log.OnSectionAfter(u"x= -1.000"_s,
                       [&c] { QTest::keyClick(Form7, c.Key, Qt::ControlModifier); });
    WhenShown<QDialog>([&](QDialog* dialog) {
      EXPECT_TRUE(dialog->inherits(c.Dialog)) << dialog->metaObject()->className();
      askedAfterTheEnd = sweepEnded;
      dialog->reject();
    });
    Click(Form7->BitBtn1);
    sweepEnded = true;
    EXPECT_EQ(log.Completed().size(), 7) << c.Dialog;  // the x family, not cut short
    QTest::qWait(200);
    EXPECT_TRUE(askedAfterTheEnd) << c.Dialog;
    Click(Form7->BitBtn7);  // back to the start for the other dialog
  }
}

}  // namespace
}  // namespace sections
