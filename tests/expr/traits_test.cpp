#include "expr/traits.h"

#include <gtest/gtest.h>

#include <array>

namespace sections {
namespace {

// What the form of an expression rules out, read off its compiled tree: a wrong "continuous"
// would let a pole draw a line, a wrong "monotone" would hide a touching zero.
TEST(ExprTraits, ContinuityAndMonotoneCoordinates) {
  struct Case {
    const char* text;
    bool continuous;
    bool monotoneX;
    bool monotoneY;
    bool monotoneZ;
  };
  const Case cases[] = {
      {"2*z-x^2+y^2", true, false, false, true},
      {"x^2+y^2+z^2-4", true, false, false, false},
      {"x/2+y-3*z", true, true, true, true},
      {"-z+sin(x)*cos(y)", true, false, false, true},
      {"z-3*exp(-(x^2+y^2)/4)", true, false, false, true},
      {"2^x+abs(y)+r3(z)", true, false, false, false},
      {"pig(x)+dog(y)+sh(z)+ch(x)+th(y)", true, false, false, false},
      // A function of numbers alone is one number, but not a coefficient known not to be 0.
      {"z-ln(2)*x", true, false, false, true},
      // Poles and undefined gaps.
      {"z-1/(x+y+0.05)", false, false, false, true},
      {"z-tg(x)", false, false, false, true},
      {"x^0.5-y", false, false, true, false},
      {"x^(-1)", false, false, false, false},
      {"x^y", false, false, false, false},
      {"r2(x^2+y^2)-z", false, false, false, true},
      {"ln(x)+lg(y)", false, false, false, false},
      {"boy(x)+cat(y)", false, false, false, false},
      // Not monotone: v divided by, twice, times 0, or inside another term too.
      {"1/z+x", false, true, false, false},
      {"z+z", true, false, false, false},
      {"0*z+x", true, true, false, false},
      {"z+z^3", true, false, false, false},
      {"x*y+z", true, false, false, true},
      // Not compiled: the form guarantees nothing.
      {"x*", false, false, false, false},
  };
  for (const Case& c : cases) {
    const ExprTraits traits = TraitsOf(CompiledExpr(c.text));
    EXPECT_EQ(traits.Continuous, c.continuous) << c.text;
    EXPECT_EQ(traits.Monotone[0], c.monotoneX) << c.text;
    EXPECT_EQ(traits.Monotone[1], c.monotoneY) << c.text;
    EXPECT_EQ(traits.Monotone[2], c.monotoneZ) << c.text;
  }
}

}  // namespace
}  // namespace sections

namespace sections {
namespace {

// The coordinates F reads are those its text names, wherever they stand; a text the compiled
// form leaves to the text evaluator may read any.
TEST(ExprTraits, CoordinatesRead) {
  struct Case {
    const char* text;
    std::array<bool, 3> reads;
  };
  const Case cases[] = {
      {"2*z-x^2+y^2", {true, true, true}},   {"x^2-y^2/4-1", {true, true, false}},
      {"sin(cos(y))", {false, true, false}}, {"0*z+1", {false, false, true}},
      {"3-4", {false, false, false}},        {"2^(x*y)", {true, true, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(TraitsOf(CompiledExpr(c.text)).Reads, c.reads) << c.text;
}

}  // namespace
}  // namespace sections
