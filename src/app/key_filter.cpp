#include "app/key_filter.h"

#include "app/controls.h"
#include "app/lesson_model.h"
#include "app/texts.h"

namespace sections {

void FilterEntryKey(QChar& key, const QString& editText) {
  if (key == kBackspaceKey || key == kEnterKey) return;
  if (key == u'0') {
    if (editText.isEmpty()) key = QChar();
    return;
  }
  if (key >= u'1' && key <= u'9') return;
  key = QChar();
}

void EntryKeyPress(QChar& key, const TEdit& edit,
                   const std::function<void(const LanguageTexts& texts)>& enter) {
  const LanguageTexts& texts = TextsFor(LanguageOf(TheLesson->Get()));
  FilterEntryKey(key, edit.Text());
  if (key == kEnterKey) enter(texts);
}

}  // namespace sections
