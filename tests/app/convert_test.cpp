/*
 * Checks StrToInt with two tables: texts that must give a value, and texts that must throw
 * EConvertError with the text quoted in its message.
 */
#include "app_fixture.h"

#include "app/convert.h"

namespace sections {
namespace {

TEST(StrToIntTest, AcceptsSignedDecimalsWithin32Bits) {
  // The lowest value is written as a difference because 2147483648 does not fit an int.
  const struct {
    const char* text;
    int value;
  } rows[] = {
      {"0", 0},
      {"05", 5},
      {"010", 10},
      {"+7", 7},
      {"-12", -12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(StrToInt(QString::fromUtf8(row.text)), row.value) << row.text;
}

TEST(StrToIntTest, RefusesEverythingElseNamingTheText) {
  // The last two texts are a digit three outside ASCII, which must not count as a digit.
  for (const char* text : {"", "+", "-", " 5", "5 ", "1e3", "0x10", "+-1", "2147483648",
                           "-2147483649", "99999999999999999999", "٣", "３"}) {
    const QString qtext = QString::fromUtf8(text);
    try {
      StrToInt(qtext);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const EConvertError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()),
                QStringLiteral("'%1' is not a valid integer value").arg(qtext));
    }
  }
}

}  // namespace
}  // namespace sections
