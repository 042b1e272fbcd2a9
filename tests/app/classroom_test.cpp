// The windows as a class uses them: read-only texts, titles, the first focus, Escape, the
// keyboard in the boxes, Qt's own texts in the program's language and the names that screen
// readers read.
#include <cerrno>
#include <system_error>

#include <QAccessible>
#include <QFileSystemModel>

#include "app/texts.h"
#include "app_fixture.h"

namespace sections {
namespace {

using ClassroomTest = AppTest;

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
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
    if (row.focus) EXPECT_EQ(row.to->focusWidget(), row.focus) << name;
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
  Click(Form1->BitBtn2);
  EXPECT_EQ(files.headerData(0, Qt::Horizontal).toString(), u"Name");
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

}  // namespace
}  // namespace sections
