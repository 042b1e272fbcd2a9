#pragma once

// Differential check of the compiled and plane-specialised forms against the text evaluator:
// random texts over the accepted syntax at random points.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "common/extended.h"
#include "expr/compiled.h"
#include "expr/eval_types.h"

namespace sections {

// What one evaluation gave: a value (compared bit for bit), undefined, or a fault.
struct Outcome {
  enum class State { Value, Undefined, Fault };
  State state = State::Value;
  Extended value = 0;
  ArithmeticError::Kind fault = ArithmeticError::Kind::Overflow;
  friend bool operator==(const Outcome& a, const Outcome& b);
};
std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// What evaluate(result) gives: the result's value or undefined, or the ArithmeticError it throws.
template <typename Evaluate>
Outcome OutcomeOf(Evaluate evaluate) {
  Outcome outcome;
  try {
    EvalResult r;
    evaluate(r);
    outcome.state = r.Undefined ? Outcome::State::Undefined : Outcome::State::Value;
    outcome.value = r.Value;
  } catch (const ArithmeticError& e) {
    outcome.state = Outcome::State::Fault;
    outcome.fault = e.kind();
  }
  return outcome;
}

// What a form that gives only the sign class must give where the text evaluator gave reference:
// the class as the value (+1 above zero, -1 at or below, 0 undefined), or the same fault.
Outcome SignClassOf(const Outcome& reference);
// A sign class of PlaneEvaluator::SignRow as an outcome; its fault sign stands for reference's
// fault, since the class does not say which.
Outcome OutcomeOfSign(std::int8_t sign, const Outcome& reference);
// A bounded Double as an outcome: reference where there is none (approximated false) or where
// it lies within bound of reference's value, else the Double itself.
Outcome OutcomeOfBound(bool approximated, double value, double bound, const Outcome& reference);

// The point (x, y, z) of a plane's grid point: column and row as given, fixed the third variable.
inline std::array<double, 3> PointOf(Variable column, Variable row, double fixed, double atColumn,
                                     double atRow) {
  std::array<double, 3> xyz;
  xyz[static_cast<std::size_t>(3 - static_cast<int>(column) - static_cast<int>(row))] = fixed;
  xyz[static_cast<std::size_t>(column)] = atColumn;
  xyz[static_cast<std::size_t>(row)] = atRow;
  return xyz;
}

// One path's outcome at a grid point: what the text evaluator gave (its sign class for a path
// that gives only the class) and what the path gave.
struct PathOutcome {
  // "compiled form", "plane evaluator", "row signs", "approximation", "approximations at once"
  // or "approximations a few at once" (the last three give the reference itself where their
  // Double is within its bound of it, or where they give none)
  const char* Path;
  Outcome Expected;
  Outcome Actual;
};

// Everything every path gave at one grid point of a plane.
struct PointOutcomes {
  Variable Column;
  Variable Row;
  std::array<double, 3> Xyz;
  Outcome Reference;  // the text evaluator's
  std::array<PathOutcome, 6> Paths;
};

// "row signs on the plane of column y, row z".
std::string PathName(const PathOutcome& path, const PointOutcomes& point);

// Evaluates compiled's text at every point of one plane's grid (the coordinate that neither
// column nor row stands for is fixed) through the text evaluator and through every other way
// the program evaluates it: the compiled form, the plane-specialised form, the row kernels'
// sign rows (a grid of 9 or more columns runs their 8-wide block and the columns after it), and
// the bounded Doubles of CompiledExpr::Approximate point by point, of ApproximateEach at every
// grid point at once (long runs) and at each row's first kShortRun points (a short run). Calls
// visit once per point.
void ForEveryPoint(const CompiledExpr& compiled, Variable column, Variable row, double fixed,
                   const std::vector<double>& columns, const std::vector<double>& rows,
                   const std::function<void(const PointOutcomes&)>& visit);

// Random texts of the accepted syntax: leading signs, numbers with and without exponents,
// x, y, z, all named functions and roots, nested groups and chains of powers.
class TextGenerator {
 public:
  explicit TextGenerator(std::uint32_t seed) : random_(seed) {}
  std::string Text();
  // A coordinate: 0, +-1, small whole numbers and halves, grid steps, large and tiny magnitudes.
  double Coordinate();

 private:
  std::string Expression(int depth);
  std::string Term(int depth);
  std::string Factor(int depth);
  std::string Primary(int depth);
  std::string Number();
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::mt19937 random_;
};

struct Mismatch {
  std::string text;
  double x = 0, y = 0, z = 0;
  std::string form;  // the path and the plane
  Outcome expected;
  Outcome actual;
};

struct DifferentialReport {
  long Texts = 0;
  long Comparisons = 0;
  long Mismatches = 0;
  long NotCompiled = 0;  // texts handed to the text evaluator as they are
  long Undefined = 0;    // reference outcomes by state, to show what was covered
  long Faults = 0;
  std::vector<Mismatch> First;  // the first few mismatches
};
std::ostream& operator<<(std::ostream& out, const DifferentialReport& report);

// Columns per row of the differential grid: enough for every path of a row's loop, the pairs of
// columns, the eight-column compares and the columns left over.
inline constexpr int kDifferentialColumns = 9;

// Checks `texts` random texts, each at kDifferentialColumns x 3 points of a random section of
// a plane, the planes in turn over every ordered pair of variables.
DifferentialReport RunDifferential(std::uint32_t seed, long texts);

}  // namespace sections
