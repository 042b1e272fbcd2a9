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
struct LanguageTexts;

// The entry pages' key event: filters key, and on Enter runs the page's Enter handling with the
// texts of the lesson's language as it is at this key.
void EntryKeyPress(QChar& key, const TEdit& edit,
                   const std::function<void(const LanguageTexts& texts)>& enter);

}  // namespace sections
