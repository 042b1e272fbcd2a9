/*
 * Checks which keystrokes the number box Form3->Edit1 accepts. Each table row pairs a starting
 * text with queued key events and the text they must leave; one loop replays the rows on the same
 * box, resetting its text before each.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTestEventList>

#include "app_fixture.h"

namespace sections {
namespace {

using EntryKeysTest = AppTest;

QTestEventList Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
  QTestEventList events;
  for (const auto& [key, modifiers] : keys) events.addKeyClick(key, modifiers);
  return events;
}
QTestEventList Chars(const char* chars) {
  QTestEventList events;
  events.addKeyClicks(QString::fromLatin1(chars));
  return events;
}

TEST_F(EntryKeysTest, FilterLetsOnlyDigitsAndEditingKeysThrough) {
  StartWizard(2);
  // A digit, so that a paste getting through would show as 127 instead of being dropped as a
  // non-digit.
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const struct {
    const char* name;
    const char* before;
    QTestEventList keys;
    const char* after;
  } rows[] = {
      {"0 into an empty box", "", Chars("0"), ""},
      {"1 then 0", "1", Chars("0"), "10"},
      {"0 in front of 5", "5", Keys({{Qt::Key_Home, none}, {Qt::Key_0, none}}), "05"},
      {"0 over a selection", "12", Keys({{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_0, none}}),
       "0"},
      {"digits", "", Chars("123456789"), "123456789"},
      {"other characters", "12", Chars("a-+ .,Z/"), "12"},
      {"Ctrl+V pastes nothing", "12", Keys({{Qt::Key_V, Qt::ControlModifier}}), "12"},
      {"Ctrl+A selects all", "12", Keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_3, none}}),
       "3"},
      {"Escape", "12", Keys({{Qt::Key_Escape, none}}), "12"},
      {"Backspace", "12", Keys({{Qt::Key_Backspace, none}}), "1"},
      {"Delete", "12", Keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}}), "2"},
      {"arrows", "12", Keys({{Qt::Key_Left, none}, {Qt::Key_3, none}}), "132"},
      {"End", "12", Keys({{Qt::Key_Home, none}, {Qt::Key_End, none}, {Qt::Key_4, none}}), "124"},
  };
  // 0 is refused only while the box is empty: with 12 wholly selected it still replaces the text,
  // leaving 0.
  for (const auto& row : rows) {
    Form3->Edit1->SetText(QString::fromLatin1(row.before));
    // Cursor behind the text, nothing selected: typing 0 after 1 gives 10, while 05 needs Home
    // first.
    Form3->Edit1->end(false);
    // Copied because simulate is not const and the rows are.
    QTestEventList keys = row.keys;
    keys.simulate(Form3->Edit1);
    EXPECT_EQ(Form3->Edit1->Text(), QString::fromLatin1(row.after)) << row.name;
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
