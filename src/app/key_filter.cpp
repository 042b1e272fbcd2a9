/*
 * Shared handling of the number boxes: keys are filtered as they are typed, and the text is read
 * on Enter.
 */
#include "app/key_filter.h"

#include <algorithm>

#include "app/controls.h"
#include "app/convert.h"
#include "app/lesson_model.h"
#include "app/texts.h"

namespace sections {

void FilterEntryKey(QChar& key, const QString& editText) {
  if (key == kBackspaceKey || key == kEnterKey) return;
  if (key == u'0') {
    // Keeps a number from starting with 0: "10" can be typed, "01" cannot.
    if (editText.isEmpty()) key = QChar();
    return;
  }
  if (key >= u'1' && key <= u'9') return;
  key = QChar();
}

EntryNumber ReadEntry(const QString& text) {
  try {
    return {EntryNumber::Kind::Number, StrToInt(text)};
  } catch (const EConvertError&) {
    // Conversion fails alike for bad text and for numbers too big for int, so the digits decide:
    // "3000000000" is TooLarge, an empty box None.
    const bool digits = !text.isEmpty() &&
                        std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
    return {digits ? EntryNumber::Kind::TooLarge : EntryNumber::Kind::None, 0};
  }
}

QString EntryRefusal(const LanguageTexts& texts, EntryNumber::Kind kind, int lowest, int highest) {
  const QStringView words =
      kind == EntryNumber::Kind::TooLarge ? texts.NumberTooLarge : texts.NumberNeeded;
  // Each arg call fills the lowest-numbered marker left, hence lowest before highest.
  return words.toString().arg(lowest).arg(highest);
}

void EntryKeyPress(QChar& key, const TEdit& edit,
                   const std::function<void(const LanguageTexts& texts)>& enter) {
  const LanguageTexts& texts = TextsFor(LanguageOf(TheLesson->Get()));
  FilterEntryKey(key, edit.Text());
  if (key == kEnterKey) enter(texts);
}

}  // namespace sections
