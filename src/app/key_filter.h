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

// What an entry page's box holds on Enter: a whole number; nothing that is one (an empty box,
// or a text pasted through the box's menu); or digits beyond every bound (beyond 2147483647).
struct EntryNumber {
  enum class Kind { Number, None, TooLarge };
  Kind kind = Kind::None;
  int value = 0;
};
EntryNumber ReadEntry(const QString& text);
// The refusal of what is no number within lowest ... highest, in the language of texts.
QString EntryRefusal(const LanguageTexts& texts, EntryNumber::Kind kind, int lowest, int highest);

// The entry pages' key event: filters key, and on Enter runs the page's Enter handling with the
// texts of the lesson's language as it is at this key.
void EntryKeyPress(QChar& key, const TEdit& edit,
                   const std::function<void(const LanguageTexts& texts)>& enter);

}  // namespace sections
