#include "expr/traits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "expr_differential.h"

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

// ln, lg, the even roots, divisions and powers are continuous where the form keeps their operand
// off the values that break them, as evaluated: a sum of doubles >= 0 with one > 0 rounds to
// > 0, but a product, a power or exp of anything may underflow to 0.
TEST(ExprTraits, ContinuityFromSigns) {
  struct Case {
    const char* text;
    bool continuous;
  };
  const Case cases[] = {
      {"sin(x*y)+cos(z)-ln(x^2+1)", true},
      {"r2(abs(x*y))-z", true},
      {"(r2(x^2+y^2)-2)^2+z^2-0.81", true},
      {"ln(1+x^2)+lg(3-1+y^2)", true},
      {"ln(ch(x))+lg(abs(y)+z^2+0.5)", true},
      {"r2(x^2/(y^2+1))+r4(2*x^2*exp(y))+r2(r6(abs(z)))", true},
      {"r2(exp(x))+r2(abs(y)^3)", true},
      {"1/(x^2+1)+z/ch(y)", true},
      {"(x^2+1)^0.5+(y^4+2)^(-1)+(z^2+1)^x", true},
      // Zero or below somewhere, or possibly rounded to 0.
      {"ln(x^2-1)", false},
      {"ln(1-2+x^2)", false},
      {"ln(-x^2+2)", false},
      {"ln(x^2)", false},
      {"ln(x^2+1E-400)", false},
      {"ln(abs(x)+abs(y))", false},
      {"ln(exp(x))", false},
      {"ln(x^2*(y^2+1))", false},
      {"ln(ch(x)-1)", false},
      {"r2(x)", false},
      {"r2(-abs(x))", false},
      {"r2(0-abs(x))", false},
      {"r2(x*y)", false},
      {"r2(x^3)", false},
      {"r(x^2)", false},
      {"1/(x^2)", false},
      {"1/(x^2+y^2)", false},
      {"1/exp(x)", false},
      {"x/(y^2+1)*z/abs(y)", false},
      {"x^0.5", false},
      {"abs(x)^0.5", false},
      {"(x^2-1)^0.5", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TraitsOf(CompiledExpr(c.text)).Continuous, c.continuous) << c.text;
}

// Over random texts: one the form calls continuous is defined at every point it does not fault
// at, or at none (an undefined number makes it undefined everywhere).
TEST(ExprTraits, ContinuousTextsDefinedEverywhereOrNowhere) {
  TextGenerator generator(7);
  for (int t = 0; t < 30000; ++t) {
    const std::string text = generator.Text();
    const CompiledExpr expr(text);
    if (!TraitsOf(expr).Continuous) continue;
    int defined = 0;
    int undefined = 0;
    std::array<double, 3> at{};
    for (int p = 0; p < 32; ++p) {
      const std::array<double, 3> xyz = {generator.Coordinate(), generator.Coordinate(),
                                         generator.Coordinate()};
      try {
        EvalResult r;
        expr.Evaluate(r, xyz[0], xyz[1], xyz[2]);
        if (r.Undefined) {
          ++undefined;
          at = xyz;
        } else {
          ++defined;
        }
      } catch (const ArithmeticError&) {
      }
    }
    EXPECT_TRUE(defined == 0 || undefined == 0)
        << text << " undefined at " << at[0] << ", " << at[1] << ", " << at[2];
  }
}

// A text >= 0 by its form, and one that cannot fault near the plane, lets the touching search
// end a line search early: a wrong "nonnegative" or "fault-free" would change a picture.
TEST(ExprTraits, NonnegativeAndFaultFree) {
  struct Case {
    const char* text;
    bool nonnegative;
    bool faultFree;  // within 100 of the origin
  };
  const Case cases[] = {
      {"(z-sin(10*x)*cos(10*y))^2", true, true},
      {"abs(z-sin(3*x))", true, true},
      {"(2*z-x^2+y^2)^2", true, true},
      {"x^2+y^2+z^2-6.25", false, true},
      {"exp(x)^2", true, true},
      {"exp(x*y)^2", true, false},               // e^(100 * 100)
      {"(x^4)^64", true, false},                 // 100^256
      {"x^65", false, false},                    // not a power the bound takes
      {"(x/y)^2", true, false},                  // a division by a term
      {"(x/1E-400)^2", true, false},             // a divisor that rounds to 0
      {"(exp(-x*8)*exp(-x*8))^2", true, false},  // e^-800: a base that rounds to 0
      {"ln(x^2+1)^2", true, false},
      {"r2(x^2+y^2)-2", false, true},
      {"th(x)^2+abs(pig(y))", true, true},
      {"1E400*x", false, false},
  };
  for (const Case& c : cases) {
    const CompiledExpr expr(c.text);
    EXPECT_EQ(TraitsOf(expr).Nonnegative, c.nonnegative) << c.text;
    EXPECT_EQ(FaultFreeWithin(expr, 100), c.faultFree) << c.text;
  }
}

// Over random texts: one called fault-free within a reach faults at no point within it, and one
// called nonnegative is nowhere below 0.
TEST(ExprTraits, FaultFreeTextsFaultNowhereWithinReach) {
  TextGenerator generator(11);
  constexpr double kReach = 20;
  int faultFree = 0;
  for (int t = 0; t < 30000; ++t) {
    const std::string text = generator.Text();
    const CompiledExpr expr(text);
    const bool free = FaultFreeWithin(expr, kReach);
    const bool nonnegative = TraitsOf(expr).Nonnegative;
    if (!free && !nonnegative) continue;
    faultFree += free;
    for (int p = 0; p < 32; ++p) {
      std::array<double, 3> xyz;
      for (double& v : xyz) v = std::fmod(generator.Coordinate(), kReach);
      try {
        EvalResult r;
        expr.Evaluate(r, xyz[0], xyz[1], xyz[2]);
        EXPECT_TRUE(!nonnegative || r.Undefined || !(r.Value < 0))
            << text << " at " << xyz[0] << ", " << xyz[1] << ", " << xyz[2];
      } catch (const ArithmeticError& fault) {
        EXPECT_FALSE(free) << text << " faults at " << xyz[0] << ", " << xyz[1] << ", " << xyz[2]
                           << ": " << fault.what();
      }
    }
  }
  EXPECT_GT(faultFree, 100);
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
