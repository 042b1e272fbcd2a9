// Printing the section window's worksheet: the command (Ctrl+P, the picture's context menu, Qt's
// print dialog) and the pages it prints, read back from a PDF file printer.
#include <functional>
#include <optional>

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/texts.h"
#include "app_fixture.h"
#include "when_shown.h"

namespace sections {
namespace {

using PrintTest = AppTest;

// The output of a poppler tool run on the file, or nothing when the tool is not installed.
std::optional<QString> Poppler(const char* tool, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (program.isEmpty()) return std::nullopt;
  QProcess run;
  run.start(program, arguments);
  run.waitForFinished(60000);
  return QString::fromUtf8(run.readAllStandardOutput());
}

// The worksheet on a PDF file printer, in each language, with and without the atlas: one page of
// the paper set, the title, equation, parameters and legend in the lesson's language, and the
// atlas of the family drawn on a page of its own, which a page range prints alone.
TEST_F(PrintTest, PrintsTheWorksheetInTheLessonsLanguage) {
  struct Case {
    int Language;  // the title page's button: 1 Russian, 2 English
    bool Atlas;
    QPageSize::PageSizeId Paper;
    const char* Pages;
    const char* Size;
    QStringList Words;
    int OnlyPage = 0;  // the one page asked for, as the dialog's range asks; 0 for all
    QStringList Absent = {};
  };
  const Case cases[] = {
      {1,
       false,
       QPageSize::A4,
       "1",
       "595 x 842 pts (A4)",
       {u"Сечения поверхности"_s, u"2*z=x^2-y^2"_s, u"N = 5, частота 2, коэффициент 1"_s,
        u"сечения:"_s, u"z=h"_s}},
      {2,
       true,
       QPageSize::Letter,
       "2",
       "612 x 792 pts (letter)",
       {u"Sections of the surface"_s, u"N = 5, frequency 2, coefficient 1"_s, u"sections:"_s,
        u"Sections z = h in true shape"_s, u"z = -3.000"_s}},
      {2,
       true,
       QPageSize::A4,
       "1",
       "595 x 842 pts (A4)",
       {u"Sections z = h in true shape"_s, u"z = 3.000"_s},
       2,
       {u"Sections of the surface"_s}},
  };
  for (const Case& c : cases) {
    WalkToSummary(c.Language, u"5"_s, u"2"_s, u"1"_s);
    Click(Form6->BitBtn1);
    Click(Form7->BitBtn3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"sheet.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(c.Paper));
    if (c.OnlyPage != 0) printer.setFromTo(c.OnlyPage, c.OnlyPage);
    ASSERT_TRUE(Application.Dispatch([&] { Form7->PrintWorksheet(printer, c.Atlas); }));
    const std::optional<QString> info = Poppler("pdfinfo", {pdf});
    if (!info) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_TRUE(
        info->contains(QRegularExpression(u"Pages: +"_s + QLatin1String(c.Pages) + u"\n"_s)))
        << info->toStdString();
    EXPECT_TRUE(info->contains(QLatin1String(c.Size))) << info->toStdString();
    const QString text = Poppler("pdftotext", {pdf, u"-"_s})->remove(u' ');
    for (const QString& word : c.Words)
      EXPECT_TRUE(text.contains(QString(word).remove(u' '))) << word.toStdString() << "\n"
                                                             << text.toStdString();
    for (const QString& word : c.Absent)
      EXPECT_FALSE(text.contains(QString(word).remove(u' '))) << word.toStdString();
    Click(Form7->BitBtn7);  // back to the start for the other language
  }
  EXPECT_TRUE(errors.empty());
}

// Ctrl+P and the picture's context menu both open Qt's print dialog, which offers the atlas;
// cancelled, it prints nothing.
TEST_F(PrintTest, CtrlPAndTheContextMenuOpenThePrintDialog) {
  WalkToSummary(2, u"5"_s, u"1"_s, u"1"_s);
  Click(Form6->BitBtn1);
  QAction* print = nullptr;
  for (QAction* action : Form7->actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) print = action;
  }
  ASSERT_NE(print, nullptr);
  int dialogs = 0;
  const auto cancel = [&dialogs](QPrintDialog* dialog) {
    ++dialogs;
    bool offersAtlas = false;
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
      offersAtlas = offersAtlas || box->text() == kEnglishTexts.PrintAtlas.toString();
    EXPECT_TRUE(offersAtlas);
    dialog->reject();
  };
  WhenShown<QPrintDialog>(cancel);
  Form7->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form7));
  QTest::keyClick(Form7, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 1);

  QStringList entries;
  WhenShown<QMenu>([&](QMenu* menu) {
    for (const QAction* action : menu->actions()) entries << action->text();
    WhenShown<QPrintDialog>(cancel);
    menu->setActiveAction(print);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QContextMenuEvent onPicture(QContextMenuEvent::Mouse, QPoint(300, 300),
                              Form7->mapToGlobal(QPoint(300, 300)));
  QApplication::sendEvent(Form7, &onPicture);
  EXPECT_TRUE(entries.contains(kEnglishTexts.PrintCommand.toString()))
      << entries.join(u"|"_s).toStdString();
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
