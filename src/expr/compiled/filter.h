#pragma once

// The sign filter of a specialised plane: the per-sample part of the program evaluated in plain
// Doubles a whole row at a time, each value carrying a bound on its distance from the exact value
// that the interpreter computes (the extended operations, the library's extended routines, the
// roundings to Double). Where the bound leaves the sign of the root in no doubt, and no undefined
// value or fault can be near, the filter decides the sign; everywhere else it leaves the sample
// to the exact interpreter.
//
// The bounds assume that the C library's routines are within 8 units in the last place, in
// Double and in extended (glibc states at most 2 for the routines used here).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "expr/compiled/program.h"

namespace sections::compiled {

// A sign not yet decided in a row's loop (distinct from every sign and from kFaultSign).
inline constexpr std::int8_t kPending = 3;

class SignFilter {
 public:
  using Flag = double;
  // What a sum's pass does with its totals (in filter_kernels.cpp).
  enum class Post : std::uint8_t;

  // Plans the filter for program's root. Nothing is decided when a node that the root needs per
  // sample lies outside what the filter bounds (Usable() is then false).
  void Build(const Program& program);
  bool Usable() const { return usable_; }

  // Reads the held outcomes of a section: the section's (section) and every column's (columns,
  // stride entries per column).
  void Prepare(const Program& program, const Held* section, const Held* columns, std::size_t stride,
               std::size_t count);

  // The value at one point (x, y, z) and its bound, for a program that reads the coordinates
  // (that of a compiled text, not of a plane) prepared with Prepare(program, nullptr, nullptr,
  // 0, 1). False where the interpreter may find the value undefined or a fault, or nothing is
  // planned.
  bool Point(const double* xyz, double& value, double& bound) const;

  // The values and bounds at n points at once, point i at (xyz[0][i], xyz[1][i], xyz[2][i]),
  // with ok[i] as Point's result there: many times cheaper a point than Point. For a program
  // that reads the coordinates prepared with Prepare(program, nullptr, nullptr, 0, m), n <= m;
  // the run always takes m points (the last one again where n < m). Nothing is written, and
  // false returned, where nothing is planned.
  bool Points(const double* const xyz[3], std::size_t n, double* value, double* bound,
              bool* ok) const;

  // The signs of one row whose held outcomes are row: +1 or -1 where decided, kPending where
  // the exact interpreter must decide. False when the filter decides nothing in this row (the
  // signs are then not written).
  bool Row(const Program& program, const Held* section, const Held* row, std::int8_t* signs) const;

 private:
  enum class StepKind : std::uint8_t { Sum, Product, Power, Function };
  struct Input {
    std::uint32_t slot = 0;
    char mark = 0;
    bool exact = false;
  };
  struct Step {
    StepKind kind = StepKind::Sum;
    std::uint32_t slot = 0;   // where the step's values go
    std::uint32_t first = 0;  // inputs_[first] onwards
    std::uint32_t count = 0;
    bool negate = false;
    bool single = false;
    // Only the next step reads this step's values, as its first input.
    bool feedsNext = false;
    // Power: the node of the exponent (a number or a section's outcome).
    std::uint32_t exponentNode = 0;
    NamedFunction function;
  };
  // A held outcome or a coordinate read by the steps.
  struct Leaf {
    std::uint32_t slot = 0;
    HeldSource source = HeldSource::Literal;
    std::uint32_t entry = 0;
    bool coordinate = false;
    Variable variable = Variable::X;
  };
  // A power's exponent for this section.
  struct Exponent {
    double value = 0;
    bool whole = false;
    bool odd = false;
  };

  std::uint32_t SlotOf(const Program& program, std::uint32_t node);
  // Every step over rows of n columns, in order; exponent counts the powers met before. With
  // signs, the signs of the root are decided too (and its values may be left unwritten).
  void RunSteps(std::size_t n, std::int8_t* signs) const;
  void RunStep(const Step& step, std::size_t n, std::size_t exponent) const;
  // A whole sum in one pass; post may take its square or root at once, the values going to
  // slot, or decide the signs of the root.
  void SumAtOnce(const Step& step, std::size_t n, Post post, std::uint32_t slot,
                 std::int8_t* signs) const;
  static bool AtOnce(const Step& step) {
    return step.kind == StepKind::Sum && step.count >= 2 && step.count <= 4;
  }
  void ProductAtOnce(const Step& step, std::size_t n) const;
  static void Decide(const double* values, const double* bounds, const Flag* bad,
                     std::int8_t* signs, std::size_t n);
  static void Fill(double* out, std::size_t n, double value);

  bool usable_ = false;
  bool sectionUsable_ = false;
  std::vector<Step> steps_;
  std::vector<Input> inputs_;
  std::vector<Leaf> leaves_;
  std::vector<std::int32_t> slotOfNode_;
  std::uint32_t slots_ = 0;
  std::uint32_t rootSlot_ = 0;
  std::size_t columns_ = 0;
  std::vector<Exponent> exponents_;  // one per power step, in order
  // Values and bounds, slots_ rows of columns_ entries; the steps' rows are scratch per row.
  mutable std::vector<double> values_;
  mutable std::vector<double> bounds_;
  // Columns where a held outcome read per column is undefined, a fault or large (not 0), as
  // Doubles so that the row loops run several columns a step.
  std::vector<Flag> columnBad_;
  mutable std::vector<Flag> bad_;
  // Per leaf, the bound that a row leaf's bounds hold now (a NaN before the first row).
  mutable std::vector<double> rowBounds_;
};

}  // namespace sections::compiled
