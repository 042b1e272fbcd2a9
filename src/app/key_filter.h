#pragma once

#include <functional>

#include <QChar>
#include <QString>

namespace sections {

inline constexpr QChar kBackspaceKey{8};
inline constexpr QChar kEnterKey{13};

// The entry pages' key filter: Backspace, Enter and the digits 1 to 9 pass; 0 passes only
// into a non-empty box (the caret position is not looked at); every other character is
// swallowed, that is, key becomes the null character.
void FilterEntryKey(QChar& key, const QString& editText);

class TEdit;
class TLabel;

// The entry pages' key event: reads the page's own LanguageCode copy (on every key), filters
// key, and on Enter runs the page's Enter handling with the language.
void EntryKeyPress(QChar& key, const TLabel& languageCode, const TEdit& edit,
                   const std::function<void(int languageCode)>& enter);

}  // namespace sections
