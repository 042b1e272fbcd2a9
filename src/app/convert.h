#pragma once

#include <stdexcept>

#include <QString>

namespace sections {

// The text given to StrToInt is not a decimal integer within the 32-bit range.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict conversion: an optional sign, then one or more decimal digits, within the signed
// 32-bit range. Throws EConvertError "'<text>' is not a valid integer value" otherwise.
int StrToInt(const QString& text);

QString IntToStr(int value);

}  // namespace sections
