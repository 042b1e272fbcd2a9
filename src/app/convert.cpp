/*
 * Converts between decimal text and int, refusing text that is not wholly a number.
 */
#include "app/convert.h"

#include <charconv>
#include <string>

namespace sections {

int StrToInt(const QString& text) {
  const auto fail = [&text]() -> int {
    throw EConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(text).toUtf8().toStdString());
  };
  qsizetype first = 0;
  if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) first = 1;
  // Catches both the empty text and a lone sign, so text.front() below is valid.
  if (first == text.size()) return fail();
  for (qsizetype i = first; i < text.size(); ++i)
    if (text.at(i) < u'0' || text.at(i) > u'9') return fail();

  // Only ASCII digits and a sign remain; from_chars takes '-' but not '+'.
  const std::string digits = text.mid(text.front() == u'+' ? 1 : 0).toStdString();
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Range errors surface here: "2147483648" passes the digit check but does not fit, while
  // "-2147483648" converts.
  if (error != std::errc() || end != digits.data() + digits.size()) return fail();
  return value;
}

QString IntToStr(int value) {
  return QString::number(value);
}

}  // namespace sections
