#pragma once

// The compiled form of an expression text and its specialisation to a plane. The internals live
// in expr/compiled/ (the compiler, the program and its interpreter, the plane specialiser, the
// row kernels) and are private to the expression library.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "expr/eval_types.h"

namespace sections {

// A coordinate of space, as an index into (x, y, z).
enum class Variable : std::uint8_t { X = 0, Y = 1, Z = 2 };

namespace compiled {
struct Program;
class Plane;
class SignFilter;
}  // namespace compiled

struct ExprTraits;

// An expression text compiled once into a tree that evaluates with the text evaluator's
// semantics: the same values to the last bit, the same undefined cases, the same faults met in
// the same order. The tree is cut exactly as the text evaluator cuts its text at every call.
class CompiledExpr {
 public:
  explicit CompiledExpr(std::string text);
  ~CompiledExpr();
  CompiledExpr(CompiledExpr&&) noexcept;
  CompiledExpr& operator=(CompiledExpr&&) noexcept;

  // Evaluates at (x, y, z) into result. Throws ArithmeticError where the text evaluator would.
  void Evaluate(EvalResult& result, double x, double y, double z) const;

  // A Double within bound of the value that Evaluate gives at (x, y, z), from Double arithmetic
  // with a rigorous bound on its error, many times faster than Evaluate for the named
  // functions. False where Evaluate may find the value undefined or raise a fault, or where the
  // text's form lies beyond what the bound covers: ask Evaluate then. Not for concurrent use.
  bool Approximate(double x, double y, double z, double& value, double& bound) const;
  // Approximate at every point (xs[i], ys[i], zs[i]) at once, its result into ok[i]; the
  // spans are of one length. The points run kShortRun or kLongRun at a time (the last run
  // filled up with copies): a run of kShortRun costs about what Approximate does at one point.
  static constexpr std::size_t kShortRun = 8;
  static constexpr std::size_t kLongRun = 32;
  void ApproximateEach(std::span<const double> xs, std::span<const double> ys,
                       std::span<const double> zs, double* values, double* bounds, bool* ok) const;

  // Bounds [low, high] of every value that Evaluate gives at a point of the box lo[v] <= v <=
  // hi[v] (v = x, y, z) where it gives a value (where F is undefined or a fault is raised there
  // is nothing to bound): interval arithmetic over the compiled tree, widened beyond every
  // rounding of Evaluate's and the C library's routines within 8 units in the last place; and
  // rounding, at least every bound that Approximate gives there, by the rules of its bounds.
  // False where no bound is found (a division by a term that may be 0, a logarithm's argument
  // that may be, a tangent's pole, other powers and functions).
  bool Bound(const double lo[3], const double hi[3], double& low, double& high,
             double& rounding) const;

  // False when the text lies outside what the compiler mirrors; Evaluate then hands the text to
  // the text evaluator, which is exact by definition.
  bool IsCompiled() const { return program_ != nullptr; }
  const std::string& Text() const { return text_; }

  // The compiled tree as one line of text (the text itself when it is not compiled), for tests
  // and debugging.
  std::string Print() const;

 private:
  friend class PlaneEvaluator;
  friend ExprTraits TraitsOf(const CompiledExpr& expr);
  friend bool FaultFreeWithin(const CompiledExpr& expr, double reach);

  std::string text_;
  std::unique_ptr<const compiled::Program> program_;      // null when not compiled
  mutable std::unique_ptr<compiled::SignFilter> filter_;  // planned at the first Approximate
  // Planned at the first ApproximateEach that needs them, for runs of kShortRun and kLongRun
  // points.
  mutable std::unique_ptr<compiled::SignFilter> shortFilter_;
  mutable std::unique_ptr<compiled::SignFilter> longFilter_;
};

// A compiled expression specialised to one plane: one coordinate is fixed for the section, one
// follows the grid column, one the grid row. Sub-expressions that depend on the fixed coordinate
// only are computed once per section, those that depend on the column only once per column, on
// the row only once per row; a leading run of a sum or product that depends on one of these is
// held as its running total. Faults and undefined values met ahead of time are held and surface
// only when a sample reaches them, in the text evaluator's order.
class PlaneEvaluator {
 public:
  // expr must outlive the evaluator. Throws std::invalid_argument when column and row are the
  // same variable.
  PlaneEvaluator(const CompiledExpr& expr, Variable column, Variable row);
  ~PlaneEvaluator();
  PlaneEvaluator(PlaneEvaluator&&) noexcept;
  PlaneEvaluator& operator=(PlaneEvaluator&&) noexcept;

  // Fills the caches for the fixed value and the coordinates of every column and row. Raises no
  // fault: faults are held.
  void Prepare(double fixed, std::span<const double> columns, std::span<const double> rows);

  // Evaluates at the column and row of the given indices into the spans handed to Prepare.
  void Evaluate(EvalResult& result, std::size_t column, std::size_t row) const;
  // Whether Evaluate only combines parts held per column, row or section (a few Double steps),
  // so that it costs less than an approximation with its bound.
  bool HeldPartsOnly() const;

  // The sign class at every column of one row into signs (one entry per column): +1 where the
  // value is > 0, -1 where it is <= 0, 0 where it is undefined, kFaultSign where evaluating
  // raises a fault (the caller evaluates that point again to raise it). Raises nothing.
  static constexpr std::int8_t kFaultSign = 2;
  void SignRow(std::size_t row, std::int8_t* signs) const;

  // The specialised tree as one line of text, for tests and debugging.
  std::string Print() const;

 private:
  std::unique_ptr<compiled::Plane> plane_;
};

}  // namespace sections
