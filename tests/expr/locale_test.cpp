#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "expr/evaluator.h"
#include "expr/format_value.h"
#include "expr/number.h"
#include "test_support.h"

namespace sections {
namespace {

using testing::Defined;
using testing::Evaluate;

// Runs under a locale whose decimal separator is a comma (Russian if installed), restoring the
// process locale afterwards; skipped when no such locale is installed, unless the environment
// sets SECTIONS_REQUIRE_DECIMAL_COMMA.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name :
         {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU.CP1251", "ru_RU", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr &&
          std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        return;
      }
    }
    std::setlocale(LC_ALL, saved_.c_str());
    if (std::getenv("SECTIONS_REQUIRE_DECIMAL_COMMA") != nullptr) {
      FAIL() << "no locale with a decimal comma could be set";
    }
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(DecimalCommaLocale, NumbersAndFormattingIgnoreIt) {
  ASSERT_EQ(std::strtod("2.5", nullptr), 2.0);  // the locale is in effect for the C library
  EXPECT_EQ(Evaluate("2.5*x", 2), Defined(5));
  EXPECT_EQ(Evaluate(".5E+1"), Defined(5));
  EXPECT_EQ(ConvertNumber("0.1"), 0.1);
  EXPECT_EQ(ConvertNumber("1,5"), 1);
  EXPECT_EQ(FormatValue(1.5), "1.500");
  EXPECT_EQ(FormatValue(-0.0625), "-0.063");
  EXPECT_EQ(FormatValue(-1234567.25), "-1234567.250");
}

}  // namespace
}  // namespace sections
