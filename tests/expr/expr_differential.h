#pragma once

// Differential check of the compiled and plane-specialised forms against the text evaluator:
// random texts over the accepted syntax at random points.

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "common/extended.h"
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
  std::string form;  // "compiled" or "plane X", "plane Y", "plane Z"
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

// Checks `texts` random texts, each at 3 x 3 points of a random plane and section.
DifferentialReport RunDifferential(std::uint32_t seed, long texts);

}  // namespace sections
