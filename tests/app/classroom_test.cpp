// The windows as a class uses them: read-only texts, titles, the first focus, Escape, the
// keyboard in the boxes, Qt's own texts in the program's language and the names that screen
// readers read.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <optional>
#include <system_error>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include "app/texts.h"
#include "app_fixture.h"
#include "section_log.h"

namespace sections {
namespace {

using ClassroomTest = AppTest;

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString AccessibleDescription(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Typing on the title page or into the introduction went into the texts.
TEST_F(ClassroomTest, TextBoxesShowTextsThatTypingCannotChange) {
  StartWizard(1);
  const std::vector<TMemo*> memos{Form1->Memo1, Form1->Memo2, Form1->Memo3, Form1->Memo4,
                                  Form2->Memo1, Form3->Memo1, Form4->Memo1, Form5->Memo1};
  for (TMemo* memo : memos) {
    const QString before = memo->Text();
    QTest::keyClicks(memo, u"abc+"_s);
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->Text(), before) << memo->parentWidget()->metaObject()->className();
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
}

TEST_F(ClassroomTest, EachPageStartsWithTheFocusOnItsFirstInput) {
  Form1->Show();
  EXPECT_EQ(Form1->focusWidget(), Form1->BitBtn1);
  Click(Form1->BitBtn1);
  EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
  Click(Form2->BitBtn1);
  EXPECT_EQ(Form3->focusWidget(), Form3->Edit1);
  Submit(Form3->Edit1, u"5"_s);
  EXPECT_EQ(Form4->focusWidget(), Form4->Edit1);
  Submit(Form4->Edit1, u"2"_s);
  EXPECT_EQ(Form5->focusWidget(), Form5->Edit1);
  Submit(Form5->Edit1, u"1"_s);
  EXPECT_EQ(Form6->focusWidget(), Form6->BitBtn1);
  Click(Form6->BitBtn1);
  EXPECT_EQ(Form7->focusWidget(), Form7->BitBtn1);
}

TEST_F(ClassroomTest, WindowsAreTitledWithTheProgramAndThePage) {
  const struct {
    TForm* form;
    QString russian, english;
  } rows[] = {
      {Form1, u"Сечения поверхностей / Surface Sections"_s,
       u"Сечения поверхностей / Surface Sections"_s},
      {Form2, u"Сечения поверхностей — введение"_s, u"Surface Sections — introduction"_s},
      {Form3, u"Сечения поверхностей — масштаб"_s, u"Surface Sections — scale"_s},
      {Form4, u"Сечения поверхностей — частота сечений"_s,
       u"Surface Sections — section frequency"_s},
      {Form5, u"Сечения поверхностей — разрешающий коэффициент"_s,
       u"Surface Sections — resolution coefficient"_s},
      {Form6, u"Сечения поверхностей — параметры"_s, u"Surface Sections — parameters"_s},
      {Form7, u"Сечения поверхностей — сечения"_s, u"Surface Sections — sections"_s},
      {Form8, u"Сечения поверхностей — сечение за сечением"_s,
       u"Surface Sections — one section at a time"_s},
  };
  Form1->Show();
  for (int code : {1, 2}) {
    Click(code == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
    for (const auto& row : rows) {
      EXPECT_EQ(row.form->windowTitle(), code == 1 ? row.russian : row.english)
          << row.form->metaObject()->className();
    }
  }
}

TEST_F(ClassroomTest, PagesTakeEachOthersPlace) {
  Form1->Show();
  Click(Form1->BitBtn2);
  Form2->move(40, 30);  // as the user drags it
  Click(Form2->BitBtn1);
  EXPECT_EQ(Form3->pos(), QPoint(40, 30));
  Submit(Form3->Edit1, u"5"_s);
  EXPECT_EQ(Form4->pos(), QPoint(40, 30));
  for (TForm* page : std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6})
    EXPECT_EQ(page->size(), Form7->size()) << page->metaObject()->className();
}

TEST_F(ClassroomTest, EscapeStepsBackOnePage) {
  WalkToSummary(2, u"5"_s, u"2"_s, u"1"_s);
  const struct {
    TForm* from;
    TForm* to;
    QWidget* focus;
  } rows[] = {
      {Form6, Form5, Form5->Edit1}, {Form5, Form4, Form4->Edit1}, {Form4, Form3, Form3->Edit1},
      {Form3, Form2, Form2->Edit1}, {Form2, Form1, nullptr},
  };
  for (const auto& row : rows) {
    const char* name = row.from->metaObject()->className();
    ASSERT_TRUE(row.from->isVisible()) << name;
    QWidget* target = row.from->focusWidget() ? row.from->focusWidget() : row.from;
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(row.from->isVisible()) << name;
    EXPECT_TRUE(row.to->isVisible()) << name;
    if (row.focus) {
      EXPECT_EQ(row.to->focusWidget(), row.focus) << name;
    }
  }
  // The title page stays, and the pages keep what was typed.
  QTest::keyClick(Form1, Qt::Key_Escape);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(Form3->Edit1->Text(), u"5");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClassroomTest, CtrlASelectsInEveryBox) {
  StartWizard(2);
  for (TEdit* edit : {Form2->Edit1, Form3->Edit1, Form4->Edit1, Form5->Edit1}) {
    edit->SetText(u"12"_s);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, u"3"_s);
    EXPECT_EQ(edit->Text(), u"3") << edit->parentWidget()->metaObject()->className();
  }
}

TEST_F(ClassroomTest, GalleryBrowsesWithTheArrowKeys) {
  StartWizard(2);
  Form2->Show();
  Form2->ComboBox1->setFocus();
  QTest::keyClick(Form2->ComboBox1, Qt::Key_Down);
  EXPECT_EQ(Form2->ComboBox1->currentIndex(), 0);
  QTest::keyClick(Form2->ComboBox1, Qt::Key_Down);
  EXPECT_EQ(Form2->ComboBox1->currentIndex(), 1);
  EXPECT_EQ(Form2->Edit1->Text(), Form2->ComboBox1->currentText().section(u"   "_s, 1));
  EXPECT_EQ(Form2->focusWidget(), Form2->ComboBox1);
  QTest::keyClick(Form2->ComboBox1, Qt::Key_Up);
  EXPECT_EQ(Form2->ComboBox1->currentIndex(), 0);
}

// Qt's own texts (here the file dialog's column) follow the language chosen.
TEST_F(ClassroomTest, QtsOwnTextsSpeakTheChosenLanguage) {
  Form1->Show();
  const QFileSystemModel files;
  Click(Form1->BitBtn1);
  EXPECT_EQ(files.headerData(0, Qt::Horizontal).toString(), u"Имя");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Отмена");
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), u"Папка");
  Click(Form1->BitBtn2);
  EXPECT_EQ(files.headerData(0, Qt::Horizontal).toString(), u"Name");
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), u"Folder");
}

TEST_F(ClassroomTest, SystemReasonsAreTranslatedOrNamedAsTheSystems) {
  const struct {
    std::string reason;
    QString russian, english;
  } rows[] = {
      {std::system_category().message(ENOENT), u"нет такого файла или папки"_s,
       u"no such file or folder"_s},
      {std::system_category().message(ENOSPC), u"на диске нет места"_s,
       u"no space left on the disk"_s},
      {std::system_category().message(EACCES), u"нет прав на запись"_s,
       u"no permission to write there"_s},
      {"Stale file handle", u"так отвечает система: Stale file handle"_s,
       u"the system says: Stale file handle"_s},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SystemReason(kRussianTexts, row.reason), row.russian);
    EXPECT_EQ(SystemReason(kEnglishTexts, row.reason), row.english);
  }
}

// Every control that takes the focus, every text box and the two pictures have a name in the
// page's language, read through Qt's accessibility interface.
TEST_F(ClassroomTest, EveryControlHasAnAccessibleNameInThePagesLanguage) {
  const struct {
    QWidget* control;
    QString russian, english;
  } named[] = {
      {Form2->Memo1, u"введение"_s, u"introduction"_s},
      {Form2->Edit1, u"уравнение"_s, u"equation"_s},
      {Form2->ComboBox1, u"примеры поверхностей"_s, u"example surfaces"_s},
      {Form3->Memo1, u"подсказка"_s, u"prompt"_s},
      {Form3->Edit1, u"масштаб N"_s, u"scale N"_s},
      {Form4->Edit1, u"частота сечений"_s, u"section frequency"_s},
      {Form5->Edit1, u"разрешающий коэффициент"_s, u"resolution coefficient"_s},
      {Form7->Picture, u"рисунок"_s, u"picture"_s},
      {Form8->View, u"сечение в натуральную величину"_s, u"the section in true shape"_s},
      {Form8->TrackBar1, u"h"_s, u"h"_s},
  };
  for (int code : {1, 2}) {
    WalkToSummary(code, u"5"_s, u"2"_s, u"1"_s);
    Click(Form6->BitBtn1);
    for (const auto& row : named)
      EXPECT_EQ(AccessibleName(row.control), code == 1 ? row.russian : row.english);
    for (TForm* form :
         std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8}) {
      for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool control = child->focusPolicy() != Qt::NoFocus ||
                             dynamic_cast<TMemo*>(child) != nullptr || child == Form7->Picture ||
                             child == Form8->View;
        if (!control || child->isHidden()) continue;
        EXPECT_FALSE(AccessibleName(child).isEmpty())
            << form->metaObject()->className() << " " << child->metaObject()->className();
      }
    }
    Form7->Close();
  }
}

// The picture is described in the page's language: the last section drawn and each family so
// far, as runs of sections that consist of the same; the description follows the sweep.
TEST_F(ClassroomTest, PictureIsDescribedSectionBySectionInThePagesLanguage) {
  const struct {
    int code;
    QString empty, afterX, afterXZ;
  } rows[] = {
      // The parabolas of x = h run out of the box once, but for |h| > 2.45, whose vertices lie
      // above the box; the hyperbolas of z = h twice.
      {2, u"No section drawn yet."_s,
       u"Last drawn: x = 3.000: open 2. Family x = h: x = -3.000 to -2.500: open 2; x = -2.000 "
       u"to 2.000: open 1; x = 2.500 to 3.000: open 2."_s,
       u"Last drawn: z = 3.000: open 2. Family x = h: x = -3.000 to -2.500: open 2; x = -2.000 "
       u"to 2.000: open 1; x = 2.500 to 3.000: open 2. Family z = h: z = -3.000 to 3.000: open "
       u"2."_s},
      {1, u"Сечения ещё не нарисованы."_s,
       u"Последнее сечение: x = 3.000: незамкнутых 2. Семейство x = h: от x = -3.000 до -2.500: "
       u"незамкнутых 2; от x = -2.000 до 2.000: незамкнутых 1; от x = 2.500 до 3.000: "
       u"незамкнутых 2."_s,
       u"Последнее сечение: z = 3.000: незамкнутых 2. Семейство x = h: от x = -3.000 до -2.500: "
       u"незамкнутых 2; от x = -2.000 до 2.000: незамкнутых 1; от x = 2.500 до 3.000: "
       u"незамкнутых 2. Семейство z = h: от z = -3.000 до 3.000: незамкнутых 2."_s},
  };
  for (const auto& row : rows) {
    WalkToSummary(row.code, u"5"_s, u"2"_s, u"1"_s);
    Click(Form6->BitBtn1);
    EXPECT_EQ(AccessibleDescription(Form7->Picture), row.empty);
    // During the sweep, after its first section.
    QStringList seen;
    SectionLog log;
    log.OnSectionAfter(u"x= -3.000"_s,
                       [&] { seen.push_back(AccessibleDescription(Form7->Picture)); });
    Click(Form7->BitBtn1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(
        seen[0].endsWith(u"x = -3.000: "_s + (row.code == 1 ? u"незамкнутых 2."_s : u"open 2."_s)))
        << seen[0].toStdString();
    EXPECT_EQ(AccessibleDescription(Form7->Picture), row.afterX);
    Click(Form7->BitBtn3);
    EXPECT_EQ(AccessibleDescription(Form7->Picture), row.afterXZ);
    Click(Form7->BitBtn3);  // drawn again, described as first drawn
    EXPECT_EQ(AccessibleDescription(Form7->Picture), row.afterXZ);
    Form7->Close();
  }
}

// The explorer: Escape closes it; after a click on any of its buttons the slider's keys still
// move h; a click on a view of the atlas opens that section.
TEST_F(ClassroomTest, ExplorerWorksByKeyboardAndItsAtlasByClicks) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn9);
  const struct {
    TBitBtn* clicked;
    Qt::Key key;
    int step;
  } rows[] = {
      {Form8->BitBtn1, Qt::Key_Up, 1},     {Form8->BitBtn4, Qt::Key_Down, -1},
      {Form8->BitBtn4, Qt::Key_PageUp, 2}, {Form8->BitBtn2, Qt::Key_Home, 0},
      {Form8->BitBtn3, Qt::Key_End, 0},
  };
  for (const auto& row : rows) {
    Click(row.clicked);
    const int before = Form8->TrackBar1->Position();
    QWidget* focus = Form8->focusWidget() ? Form8->focusWidget() : Form8;
    QTest::keyClick(focus, row.key);
    const int expected = row.key == Qt::Key_Home  ? 0
                         : row.key == Qt::Key_End ? Form8->TrackBar1->maximum()
                                                  : before + row.step;
    EXPECT_EQ(Form8->TrackBar1->Position(), expected) << row.clicked->Caption().toStdString();
  }
  // The atlas of z = h: 13 views, 4 a row of 150 pixels; the second row's last is z = 0.500.
  Click(Form8->BitBtn3);
  if (!Form8->AtlasShown()) Click(Form8->BitBtn4);
  ASSERT_TRUE(Form8->AtlasShown());
  QTest::mouseClick(Form8, Qt::LeftButton, {}, QPoint(3 * 150 + 75, TForm8::kViewTop + 150 + 75));
  EXPECT_FALSE(Form8->AtlasShown());
  EXPECT_EQ(Form8->Label1->Caption(), u"z = 0.500");
  EXPECT_EQ(Form8->BitBtn4->Caption(), u"atlas");
  // Heard by a screen reader: the view's section and the slider's h.
  EXPECT_EQ(AccessibleDescription(Form8->View), u"z = 0.500: open curves: 2");
  EXPECT_EQ(AccessibleDescription(Form8->TrackBar1), u"z = 0.500");
  QTest::keyClick(Form8->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Form8->isVisible());
  EXPECT_FALSE(Form7->HasOverlay());
  EXPECT_TRUE(errors.empty());
}

// The menu that the picture's context menu opens, once it is shown; closed at once.
QString MenuOpenedBy(const std::function<void()>& press) {
  QString entry;
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      if (auto* menu = qobject_cast<QMenu*>(popup); menu && !menu->actions().isEmpty())
        entry = menu->actions().front()->text();
      popup->close();
    }
  });
  press();
  return entry;
}

TEST_F(ClassroomTest, MenuKeyAndShiftF10OpenThePicturesMenu) {
  WalkToSummary(1, u"5"_s, u"2"_s, u"1"_s);
  Click(Form6->BitBtn1);
  Click(Form7->BitBtn3);  // the focus on a command
  EXPECT_EQ(MenuOpenedBy([] { QTest::keyClick(Form7->BitBtn3, Qt::Key_Menu); }),
            u"Сохранить рисунок…");
  EXPECT_EQ(MenuOpenedBy([] { QTest::keyClick(Form7->BitBtn3, Qt::Key_F10, Qt::ShiftModifier); }),
            u"Сохранить рисунок…");
  Click(Form7->BitBtn9);
  EXPECT_EQ(MenuOpenedBy([] { QTest::keyClick(Form8->TrackBar1, Qt::Key_F10, Qt::ShiftModifier); }),
            u"Сохранить рисунок…");
  EXPECT_EQ(MenuOpenedBy([] { QTest::keyClick(Form8->BitBtn2, Qt::Key_Menu); }),
            u"Сохранить рисунок…");
}

// Wherever the screen, from 1024 x 768 on, the explorer hides none of the section window's
// commands, and lies on the screen.
TEST(ExplorerPlacement, HidesNoneOfTheSectionWindowsCommands) {
  const QRect sectionWindow(0, 0, 797, 574);  // 795 x 548 inside a desktop's frame
  const QRect commands(713, 25, 83, 548);
  const QSize explorer(602, 742);
  const struct {
    QRect available;
    QPoint expected;
  } rows[] = {
      {{0, 0, 1920, 1080}, {797, 0}},                                  // beside it
      {{0, 0, 1600, 1000}, {797, 0}}, {{0, 0, 1280, 1400}, {0, 574}},  // below it
      {{0, 0, 1280, 1024}, {111, 0}},  // over the picture, up to the commands
      {{0, 0, 1280, 800}, {111, 0}},   // 2560 x 1600 at a scale of 2
      {{0, 0, 1024, 768}, {111, 0}},  {{0, 28, 1024, 740}, {111, 28}},  // below a panel
  };
  for (const auto& row : rows) {
    const QPoint at = ExplorerPosition(sectionWindow, commands, explorer, row.available);
    EXPECT_EQ(at, row.expected) << row.available.width() << "x" << row.available.height();
    EXPECT_FALSE(QRect(at, explorer).intersects(commands));
    EXPECT_TRUE(row.available.contains(QRect(at, explorer)) ||
                explorer.height() > row.available.height());
  }
}

// The user may move it; it opens where it was left.
TEST_F(ClassroomTest, ExplorerOpensWhereTheUserLeftIt) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn9);
  Form8->move(30, 20);
  Form8->Close();
  Click(Form7->BitBtn9);
  EXPECT_EQ(Form8->pos(), QPoint(30, 20));
}

// While a sweep runs the window says which section it draws, and that a save waits for it.
TEST_F(ClassroomTest, SweepSaysWhatItDrawsAndThatASaveWaits) {
  WalkToSummary(1, u"5"_s, u"2"_s, u"1"_s);
  Click(Form6->BitBtn1);
  QStringList progress;
  QString note;
  SectionLog log;
  log.OnSectionAfter(u"z= 0.000"_s, [&] {
    progress.push_back(Form7->Label6->Caption());
    QTest::keyClick(Form7, Qt::Key_S, Qt::ControlModifier);
    note = Form7->Label7->Caption();
  });
  const QString saved = QDir::temp().filePath(u"sweep_waits.png"_s);
  QFile::remove(saved);
  QTimer::singleShot(0, [] {});  // nothing else
  // The dialog opens once the sweep has ended; it is cancelled here.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  closer.start(10);
  Click(Form7->BitBtn3);
  ASSERT_EQ(progress.size(), 1);
  EXPECT_EQ(progress[0], u"z = 0.500, 8 из 13");
  EXPECT_EQ(note, u"рисунок сохранится, когда сечения будут нарисованы");
  EXPECT_EQ(Form7->Label6->Caption(), u"");  // the sweep has ended
  QTest::qWait(50);
  EXPECT_EQ(Form7->Label7->Caption(), u"");  // the save has come
}

int WhitePixels(const Canvas& canvas) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.Pixel(x, y) == clWhite ? 1 : 0;
  return count;
}

// An arithmetic fault: the box says what and where in the page's language, and neither the
// plane's outline nor its label stays on the picture.
TEST_F(ClassroomTest, FaultIsReportedWithWhereAndLeavesNoOutlineOrLabel) {
  const struct {
    int code;
    QString message;
  } rows[] = {
      {1, u"Переполнение при вычислении в сечении x = 3.000. Нарисованное остаётся."_s},
      {2, u"Floating point overflow in the section x = 3.000. What was drawn stays."_s},
  };
  for (const auto& row : rows) {
    errors.clear();
    Form1->Show();
    Click(row.code == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
    Submit(Form2->Edit1, u"z=exp(300*x)"_s);
    Submit(Form3->Edit1, u"5"_s);
    Submit(Form4->Edit1, u"1"_s);
    Submit(Form5->Edit1, u"1"_s);
    Click(Form6->BitBtn1);
    const int white = WhitePixels(Form7->Canvas());
    const QImage box = Form7->Canvas().ToImage();
    Click(Form7->BitBtn1);
    ASSERT_EQ(errors.size(), 1u);
    // The box stands whole: its edges and axes where the faulting plane's outline crossed them
    // are drawn again; only the sections' red and the axes' black tick dots lie over them.
    const QImage after = Form7->Canvas().ToImage();
    int lost = 0;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x)
        if (box.pixel(x, y) == ToQColor(clOlive).rgb() && after.pixel(x, y) != box.pixel(x, y) &&
            after.pixel(x, y) != ToQColor(clRed).rgb() &&
            after.pixel(x, y) != ToQColor(clBlack).rgb())
          ++lost;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(errors[0], row.message);
    EXPECT_EQ(Form7->Label2->FontColor(), Form7->Color());  // the plane's label hidden
    EXPECT_FALSE(Form7->Label2->autoFillBackground());
    EXPECT_EQ(WhitePixels(Form7->Canvas()), white);  // no outline left lit
    Click(Form7->BitBtn1);                           // nor piling up
    EXPECT_EQ(WhitePixels(Form7->Canvas()), white);
    Form7->Close();
  }
}

// The Russian file dialog: Qt's own words in Russian, and its columns wide enough for them.
TEST_F(ClassroomTest, FileDialogSpeaksRussianWithRoomForItsColumns) {
  WalkToSummary(1, u"5"_s, u"2"_s, u"1"_s);
  Click(Form6->BitBtn1);
  QStringList headings;
  bool roomy = true;
  QTimer::singleShot(100, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    for (int column = 0; column < view->header()->count(); ++column) {
      headings.push_back(view->model()->headerData(column, Qt::Horizontal).toString());
      const auto* items = static_cast<const QAbstractItemView*>(view);
      if (column > 0 && view->header()->sectionSize(column) < items->sizeHintForColumn(column))
        roomy = false;
    }
    dialog->reject();
  });
  Form7->SavePictureClick();
  EXPECT_EQ(headings, QStringList({u"Имя"_s, u"Размер"_s, u"Тип"_s, u"Дата изменения"_s}));
  EXPECT_TRUE(roomy);
}

// The contrast ratio of two colours, as the accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of rect in image besides the words' own: the background they
// stand on.
QColor Background(const QImage& image, const QRect& rect, const QColor& words) {
  std::map<QRgb, int> counts;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixel(x, y) != words.rgb()) ++counts[image.pixel(x, y)];
  return QColor(
      std::ranges::max_element(counts, {}, [](const auto& c) { return c.second; })->first);
}

// The colour words of widget are written in, or nothing for a widget without words.
std::optional<QColor> WordsColor(QWidget* widget) {
  if (auto* label = dynamic_cast<TLabel*>(widget))
    return label->Caption().isEmpty()
               ? std::nullopt
               : std::optional(widget->palette().color(QPalette::WindowText));
  if (auto* button = dynamic_cast<QPushButton*>(widget))
    return button->text().isEmpty() ? std::nullopt
                                    : std::optional(widget->palette().color(QPalette::ButtonText));
  if (dynamic_cast<QComboBox*>(widget)) return widget->palette().color(QPalette::ButtonText);
  if (dynamic_cast<TMemo*>(widget) || dynamic_cast<TEdit*>(widget))
    return widget->palette().color(QPalette::Text);
  return std::nullopt;
}

// Every caption and text on the background it stands on, read from the windows as shown: at
// least 4.5:1. The sample's pictures stay as they were (the pinned pictures' tests).
TEST_F(ClassroomTest, WordsStandOutFromTheirBackgroundAtLeastFourAndAHalfToOne) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  Click(Form7->BitBtn3);
  Form7->SectionStarted(Axis::Z, 0.5);  // the labels as while a section is drawn
  Form2->Edit1->SetText(u"2*z=x^2-y^2"_s);
  Form3->Edit1->SetText(u"5"_s);
  Form3->Label2->SetCaption(u"N=1!  Correct and press <enter>"_s);
  Click(Form7->BitBtn9);
  for (TForm* form :
       std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8}) {
    form->Show();
    const QImage shown = form->grab().toImage();
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const std::optional<QColor> words = WordsColor(child);
      if (!words || child->isHidden()) continue;
      // Inside the frame of a box or button, whose face may be a gradient.
      const QRect inside = child->geometry().adjusted(3, 3, -3, -3).intersected(shown.rect());
      const QColor background = Background(shown, inside, *words);
      EXPECT_GE(Contrast(*words, background), 4.5)
          << form->windowTitle().toStdString() << " " << child->metaObject()->className() << " "
          << words->name().toStdString() << " on " << background.name().toStdString();
    }
  }
}

}  // namespace
}  // namespace sections
