/*
 * Decides key by key what may enter the number boxes of the entry pages, and hands Enter to the
 * page's own handling.
 */
#include "app/key_filter.h"

#include "app/controls.h"
#include "app/convert.h"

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

void EntryKeyPress(QChar& key, const TLabel& languageCode, const TEdit& edit,
                   const std::function<void(int languageCode)>& enter) {
  const int code = StrToInt(languageCode.Caption());
  FilterEntryKey(key, edit.Text());
  // Enter passes the filter unchanged, so key still holds it here.
  if (key == kEnterKey) enter(code);
}

}  // namespace sections
