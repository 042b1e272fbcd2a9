/*
 * Checks the faster ways of evaluating an expression against the plain text evaluator on random
 * expressions and points. RunDifferential draws a text, compiles it and picks a plane with its
 * coordinates; ForEveryPoint then evaluates each grid point by every path and hands the outcomes
 * to a callback, which counts the differences. Paths that yield only a sign or an approximation
 * are first brought into a form in which an exact comparison is fair. All random draws come from
 * one generator, so adding or moving a draw changes the texts and points that follow.
 */
#include "expr_differential.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <functional>
#include <ostream>

#include "expr/compiled.h"
#include "expr/evaluator.h"

namespace sections {

namespace {

constexpr std::size_t kMaxLength = 255;
// Limits only the mismatches stored in detail; the count in the report goes on beyond it.
constexpr std::size_t kMismatchesKept = 8;

// Nothing here says what a name means or whether it is known: whatever the text evaluator makes of
// it is the expected outcome.
const char* const kFunctionNames[] = {"exp", "ln",  "lg",    "sin",    "cos",    "tg",    "pig",
                                      "dog", "boy", "cat",   "sh",     "ch",     "th",    "abs",
                                      "r2",  "r3",  "r1",    "r4",     "r5",     "r0",    "r",
                                      "foo", "Sin", "arctg", "arcctg", "arcsin", "arccos"};

}  // namespace

std::string PathName(const PathOutcome& path, const PointOutcomes& point) {
  // The enumerators serve as indexes into the letters, so X, Y and Z must have the values 0, 1 and
  // 2.
  return std::string(path.Path) + " on the plane of column " +
         "xyz"[static_cast<int>(point.Column)] + ", row " + "xyz"[static_cast<int>(point.Row)];
}

// Values are compared bit by bit, so +0 and -0 differ while identical NaNs agree. Two faults need
// only the same fault, whatever their values hold.
bool operator==(const Outcome& a, const Outcome& b) {
  if (a.state != b.state) return false;
  if (a.state == Outcome::State::Fault) return a.fault == b.fault;
  // The 80 bits of the value; the rest of a long double is padding.
  return std::memcmp(&a.value, &b.value, 10) == 0;
}

Outcome SignClassOf(const Outcome& reference) {
  if (reference.state == Outcome::State::Fault) return reference;
  Outcome sign;
  // Zero falls in the same class as negative values, -1; the 0 is kept for undefined points.
  sign.value = reference.state == Outcome::State::Undefined ? 0 : reference.value > 0 ? 1 : -1;
  return sign;
}

Outcome OutcomeOfSign(std::int8_t sign, const Outcome& reference) {
  Outcome outcome;
  if (sign == PlaneEvaluator::kFaultSign) {
    outcome.state = Outcome::State::Fault;
    // A sign cannot tell which fault occurred, so the reference's is filled in. A fault where the
    // reference has none still shows, because the states differ.
    outcome.fault = reference.fault;
  }
  outcome.value = sign;
  return outcome;
}

Outcome OutcomeOfBound(bool approximated, double value, double bound, const Outcome& reference) {
  // Returning the reference counts as agreement: either the path declined to approximate, or its
  // value lies within its own bound. With reference 2, value 2.5 and bound 0.25 the distance 0.5
  // is too large, so 2.5 is returned and reported. An approximation given for an undefined or
  // faulting point also ends as a mismatch.
  if (!approximated || (reference.state == Outcome::State::Value &&
                        std::fabs(reference.value - static_cast<Extended>(value)) <= bound))
    return reference;
  Outcome outcome;
  outcome.value = value;
  return outcome;
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  switch (outcome.state) {
    case Outcome::State::Undefined:
      return out << "undefined";
    case Outcome::State::Fault:
      return out << "fault " << outcome.fault;
    case Outcome::State::Value:
      break;
  }
  EvalResult r{outcome.value, false};
  return out << r;
}

std::string TextGenerator::Text() {
  // A text that is too long is thrown away whole, since cutting it would usually break its syntax.
  for (;;) {
    std::string text = Expression(0);
    if (text.size() <= kMaxLength) return text;
  }
}

double TextGenerator::Coordinate() {
  // Mixes special values with ordinary ones: zero, plus or minus one, whole, half and 1/52 steps
  // from -5 to 5, powers of two from 2^-1000 to 2^999, and magnitudes near 1e300 and 1e-300. The
  // default takes two of the nine choices.
  switch (Below(9)) {
    case 0:
      return 0.0;
    case 1:
      return Below(2) ? 1.0 : -1.0;
    case 2:
      return Below(11) - 5;
    case 3:
      return (Below(21) - 10) / 2.0;
    case 4:
      return (Below(521) - 260) / 52.0;
    case 5:
      return (Below(2) ? 1 : -1) * std::ldexp(1.0, Below(2000) - 1000);
    case 6:
      return (Below(2) ? 1e300 : -1e-300) * (1 + Below(9));
    default:
      return std::uniform_real_distribution<double>(-10, 10)(random_);
  }
}

// Expression, Term, Factor and Primary call each other downwards, one per precedence level, and
// Primary returns here with a greater depth for a bracket. A leading sign appears half the time;
// one to four terms follow at the top, one to three inside brackets.
std::string TextGenerator::Expression(int depth) {
  std::string text;
  const int sign = Below(4);
  if (sign == 0) text += '-';
  if (sign == 1) text += '+';
  text += Term(depth);
  for (int terms = Below(depth == 0 ? 4 : 3); terms > 0; --terms) {
    text += Below(2) ? '+' : '-';
    text += Term(depth);
  }
  return text;
}

std::string TextGenerator::Term(int depth) {
  std::string text = Factor(depth);
  for (int factors = Below(3); factors > 0; --factors) {
    text += Below(3) ? '*' : '/';
    text += Factor(depth);
  }
  return text;
}

std::string TextGenerator::Factor(int depth) {
  std::string text = Primary(depth);
  // One factor in five gets one to three powers, written without brackets as in x^2^3, so the
  // paths must also agree on how such chains group.
  for (int powers = Below(5) == 0 ? 1 + Below(3) : 0; powers > 0; --powers) {
    text += '^';
    text += Primary(depth);
  }
  return text;
}

std::string TextGenerator::Primary(int depth) {
  // From depth 3 on only variables and numbers remain, which ends the recursion; brackets nest at
  // most three deep.
  const int choice = Below(depth >= 3 ? 2 : 4);
  if (choice == 0) {
    static const char* const kVariables[] = {"x", "y", "z", "x", "y", "z", "xy", "z2"};
    return kVariables[Below(8)];
  }
  if (choice == 1) return Number();
  std::string text;
  if (choice == 3) text = kFunctionNames[Below(sizeof kFunctionNames / sizeof *kFunctionNames)];
  text += '(';
  text += Expression(depth + 1);
  text += ')';
  return text;
}

std::string TextGenerator::Number() {
  // 1E400 and 1E-400 lie outside the range of double but inside that of the 80-bit type, so paths
  // working in double are put to the test.
  static const char* const kNumbers[] = {"0",     "1",     "2",       "3",
                                         "10",    "0.5",   ".5",      "2.25",
                                         "100",   "2E-1",  "1E+2",    "1.5E+3",
                                         "4e2",   "1E300", "1E400",   "1E-400",
                                         "0.001", "7",     "3.14159", "2.718281828459045"};
  if (Below(3) == 0) return std::to_string(Below(1000));
  return kNumbers[Below(sizeof kNumbers / sizeof *kNumbers)];
}

void ForEveryPoint(const CompiledExpr& compiled, Variable column, Variable row, double fixed,
                   const std::vector<double>& columns, const std::vector<double>& rows,
                   const std::function<void(const PointOutcomes&)>& visit) {
  const std::string& text = compiled.Text();
  PlaneEvaluator plane(compiled, column, row);
  // The plane is prepared once, before any SignRow or Evaluate call, which then refer to its
  // coordinates by index.
  plane.Prepare(fixed, columns, rows);
  std::vector<std::int8_t> signs(columns.size());
  const std::size_t count = columns.size() * rows.size();
  std::vector<double> coordinates[3];
  for (std::vector<double>& coordinate : coordinates) coordinate.reserve(count);
  // Points are laid out row by row, so point (i, j) has index j * columns.size() + i. The batch
  // results are read back by that same index below.
  for (std::size_t j = 0; j < rows.size(); ++j) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto xyz = PointOf(column, row, fixed, columns[i], rows[j]);
      for (std::size_t v = 0; v < 3; ++v) coordinates[v].push_back(xyz[v]);
    }
  }
  std::vector<double> values(count);
  std::vector<double> bounds(count);
  // A plain bool array, because the call needs a pointer to bool and a vector of bool packs its
  // elements into bits.
  const auto approximated = std::make_unique<bool[]>(count);
  compiled.ApproximateEach(coordinates[0], coordinates[1], coordinates[2], values.data(),
                           bounds.data(), approximated.get());
  // The same a short run at a time: each row's first columns.
  std::vector<double> shortValues(count);
  std::vector<double> shortBounds(count);
  const auto shortApproximated = std::make_unique<bool[]>(count);
  // Capped by the number of columns, so a narrow grid does not run over into the next row.
  const std::size_t shortRun = std::min(columns.size(), CompiledExpr::kShortRun);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const std::size_t first = j * columns.size();
    compiled.ApproximateEach({coordinates[0].data() + first, shortRun},
                             {coordinates[1].data() + first, shortRun},
                             {coordinates[2].data() + first, shortRun}, shortValues.data() + first,
                             shortBounds.data() + first, shortApproximated.get() + first);
  }
  for (std::size_t j = 0; j < rows.size(); ++j) {
    // The buffer holds one row at a time and is overwritten by the next, so its signs are used
    // within this pass.
    plane.SignRow(j, signs.data());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      PointOutcomes point{column, row, PointOf(column, row, fixed, columns[i], rows[j]), {}, {}};
      const auto& xyz = point.Xyz;
      const std::size_t k = j * columns.size() + i;
      double value = 0;
      double bound = 0;
      const bool approximate = compiled.Approximate(xyz[0], xyz[1], xyz[2], value, bound);
      point.Reference =
          OutcomeOf([&](EvalResult& r) { EvaluateExpr(text, r, xyz[0], xyz[1], xyz[2]); });
      // Each entry is a name, the expected and the actual outcome. The expected one is the
      // reference, except for row signs, where it is reduced to its class. Columns past the short
      // run were not computed in that batch, so the index test makes them count as declined.
      point.Paths = {{
          {"compiled form", point.Reference,
           OutcomeOf([&](EvalResult& r) { compiled.Evaluate(r, xyz[0], xyz[1], xyz[2]); })},
          {"plane evaluator", point.Reference,
           OutcomeOf([&](EvalResult& r) { plane.Evaluate(r, i, j); })},
          {"row signs", SignClassOf(point.Reference), OutcomeOfSign(signs[i], point.Reference)},
          {"approximation", point.Reference,
           OutcomeOfBound(approximate, value, bound, point.Reference)},
          {"approximations at once", point.Reference,
           OutcomeOfBound(approximated[k], values[k], bounds[k], point.Reference)},
          {"approximations a few at once", point.Reference,
           OutcomeOfBound(i < shortRun && shortApproximated[k], shortValues[k], shortBounds[k],
                          point.Reference)},
      }};
      visit(point);
    }
  }
}

DifferentialReport RunDifferential(std::uint32_t seed, long texts) {
  TextGenerator generator(seed);
  DifferentialReport report;
  const Variable kVariables[] = {Variable::X, Variable::Y, Variable::Z};
  for (long t = 0; t < texts; ++t) {
    const CompiledExpr compiled(generator.Text());
    ++report.Texts;
    report.NotCompiled += !compiled.IsCompiled();
    // Every ordered pair of variables in turn: the oblique frames' planes and the flat ones'.
    const Variable column = kVariables[t % 3];
    // The second term switches the row variable every three texts, so t = 0 to 5 gives xy, yz, zx,
    // xz, yx, zy as column and row, and then the cycle repeats.
    const Variable row = kVariables[(t % 3 + 1 + t / 3 % 2) % 3];
    const double fixed = generator.Coordinate();
    std::vector<double> columnValues(kDifferentialColumns), rowValues(3);
    for (double& value : columnValues) value = generator.Coordinate();
    for (double& value : rowValues) value = generator.Coordinate();
    ForEveryPoint(
        compiled, column, row, fixed, columnValues, rowValues, [&](const PointOutcomes& point) {
          // Reference outcomes are counted once per point, comparisons once per path, so the two
          // kinds of total are not on the same scale.
          report.Undefined += point.Reference.state == Outcome::State::Undefined;
          report.Faults += point.Reference.state == Outcome::State::Fault;
          for (const PathOutcome& path : point.Paths) {
            ++report.Comparisons;
            if (path.Actual == path.Expected) continue;
            ++report.Mismatches;
            if (report.First.size() < kMismatchesKept)
              report.First.push_back({compiled.Text(), point.Xyz[0], point.Xyz[1], point.Xyz[2],
                                      PathName(path, point), path.Expected, path.Actual});
          }
        });
  }
  return report;
}

std::ostream& operator<<(std::ostream& out, const DifferentialReport& report) {
  out << report.Texts << " texts, " << report.Comparisons << " comparisons, " << report.Mismatches
      << " mismatches; " << report.NotCompiled
      << " texts left to the text evaluator; reference outcomes: " << report.Undefined
      << " undefined, " << report.Faults << " faults\n";
  // Lists only the stored mismatches, so there can be fewer lines than the count printed above
  // them.
  for (const Mismatch& m : report.First)
    out << "  " << m.form << " \"" << m.text << "\" at (" << m.x << ", " << m.y << ", " << m.z
        << "): expected " << m.expected << ", got " << m.actual << '\n';
  return out;
}

}  // namespace sections
