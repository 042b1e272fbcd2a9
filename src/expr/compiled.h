#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/extended.h"
#include "expr/evaluator.h"
#include "expr/functions.h"

namespace sections {

// A coordinate of space, as an index into (x, y, z).
enum class Variable : std::uint8_t { X = 0, Y = 1, Z = 2 };

namespace compiled {

enum class NodeKind : std::uint8_t { Held, Variable, Sum, Product, Power, Function };

// Where a held outcome lives: a number of the text, or a cache of a specialised plane.
enum class HeldSource : std::uint8_t { Literal, Section, Column, Row };

struct Node {
  NodeKind kind = NodeKind::Held;
  // Variable: the coordinate; Held: the HeldSource.
  std::uint8_t index = 0;
  // Product: a leading '-' negates the finished product.
  bool negate = false;
  // Product: a single factor, whose value is kept unrounded.
  bool single = false;
  // Sum, Product: the first operand is the held running total of a leading run of operands.
  bool prefixed = false;
  // Sum, Product, Power, Function: the operands, operands[first] onwards.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  // Held: the entry in its source; Function: the entry in Program::functions.
  std::uint32_t slot = 0;
};

// An operand of a node; mark is the operator mark in front of it in a sum or product. exact:
// its value is always a Double (a number, a variable, a power, a sum, a product of several
// factors), so rounding it to Double changes nothing and cannot fault.
struct Operand {
  std::uint32_t node = 0;
  char mark = 0;
  bool exact = false;
};

// A fault met ahead of time, raised again where the text evaluator would raise it.
struct HeldFault {
  ArithmeticError::Kind kind;
  std::string message;
};

// An outcome computed ahead of time: a value (a NaN when undefined), or a fault when fault is
// not 0 (1 + index of the fault).
struct Held {
  Extended value = 0;
  std::uint32_t fault = 0;
};

struct Program {
  std::vector<Node> nodes;
  std::vector<Operand> operands;
  std::vector<NamedFunction> functions;
  std::vector<Held> literals;
  std::vector<HeldFault> faults;
  std::uint32_t root = 0;
};

// PowerPositive's results by the bits of its two operands, of which they are a function alone,
// so that a repeated power is computed once: filling a plane's caches meets many (the column at
// -y squares |y| as the one at +y). A fault is not kept; it is met again by computing again.
class PowerMemo {
 public:
  // Forgets every result, so that each filling starts as a first one.
  void Forget() { ++generation_; }
  double operator()(double base, double exponent);

 private:
  struct Entry {
    std::uint64_t base = 0;
    std::uint64_t exponent = 0;
    double value = 0;
    std::uint64_t generation = 0;
  };
  std::vector<Entry> entries_;
  std::uint64_t generation_ = 1;
};

// What one evaluation reads besides the program.
struct Frame {
  double xyz[3] = {0, 0, 0};
  const Held* section = nullptr;
  const Held* column = nullptr;
  const Held* row = nullptr;
  const std::vector<HeldFault>* heldFaults = nullptr;
  // Where a filling of a plane's caches looks powers up first.
  PowerMemo* powers = nullptr;
};

}  // namespace compiled

// An expression text compiled once into a tree that evaluates with the text evaluator's
// semantics: the same values to the last bit, the same undefined cases, the same faults met in
// the same order. The tree is cut exactly as the text evaluator cuts its text at every call.
class CompiledExpr {
 public:
  explicit CompiledExpr(std::string text);

  // Evaluates at (x, y, z) into result. Throws ArithmeticError where the text evaluator would.
  void Evaluate(EvalResult& result, double x, double y, double z) const;

  // False when the text lies outside what the compiler mirrors; Evaluate then hands the text to
  // the text evaluator, which is exact by definition.
  bool IsCompiled() const { return compiled_; }
  const std::string& Text() const { return text_; }

 private:
  friend class PlaneEvaluator;

  std::string text_;
  bool compiled_ = false;
  compiled::Program program_;
};

// A compiled expression specialised to one plane: one coordinate is fixed for the section, one
// follows the grid column, one the grid row. Sub-expressions that depend on the fixed coordinate
// only are computed once per section, those that depend on the column only once per column, on
// the row only once per row; a leading run of a sum or product that depends on one of these is
// held as its running total. Faults and undefined values met ahead of time are held and surface
// only when a sample reaches them, in the text evaluator's order.
class PlaneEvaluator {
 public:
  // expr must outlive the evaluator.
  PlaneEvaluator(const CompiledExpr& expr, Variable column, Variable row);

  // Fills the caches for the fixed value and the coordinates of every column and row. Raises no
  // fault: faults are held.
  void Prepare(double fixed, std::span<const double> columns, std::span<const double> rows);

  // Evaluates at the column and row of the given indices into the spans handed to Prepare.
  void Evaluate(EvalResult& result, std::size_t column, std::size_t row) const;

  // The sign class at every column of one row into signs (one entry per column): +1 where the
  // value is > 0, -1 where it is <= 0, 0 where it is undefined, kFaultSign where evaluating
  // raises a fault (the caller evaluates that point again to raise it). Raises nothing.
  static constexpr std::int8_t kFaultSign = 2;
  void SignRow(std::size_t row, std::int8_t* signs) const;

 private:
  // An operand after the held leading run of the root sum or product, when all of them are held
  // per column or per section: a row then costs one running-total step per term and column. The
  // term is rounded to Double for every column, as the running total rounds it right after
  // evaluating it; a NaN stands for an undefined term or, where faults[i] is set, a fault.
  struct TailTerm {
    char mark = 0;
    compiled::HeldSource source = compiled::HeldSource::Literal;
    std::uint32_t slot = 0;
    std::vector<double> values;
    std::vector<std::uint8_t> faults;
    // The columns where the value is a NaN or too large for a plain comparison.
    std::vector<std::uint32_t> special;
  };

  std::uint32_t Specialise(std::uint32_t node, std::uint8_t target);
  std::uint32_t Rewrite(const compiled::Node& node, std::uint32_t count, std::uint8_t target);
  void FindTail();
  void RoundTails();
  std::int8_t SignOf(const compiled::Frame& frame) const;
  void SumRow(double total, std::int8_t* signs) const;
  void ProductRow(double total, std::int8_t* signs) const;
  std::uint32_t AddHeld(compiled::HeldSource source, std::uint32_t node, std::uint32_t leading);
  void FillAll(const std::vector<std::uint32_t>& fills, compiled::Frame& frame,
               compiled::Held* out);

  const CompiledExpr& expr_;
  Variable column_;
  Variable row_;
  Variable fixed_;
  std::vector<std::uint8_t> masks_;
  compiled::Program program_;
  // The nodes of program_ that fill the caches, one per entry.
  std::vector<std::uint32_t> sectionFills_;
  std::vector<std::uint32_t> columnFills_;
  std::vector<std::uint32_t> rowFills_;
  std::vector<compiled::Held> sectionHeld_;
  std::vector<compiled::Held> columnHeld_;
  std::vector<compiled::Held> rowHeld_;
  std::vector<compiled::HeldFault> heldFaults_;
  // The root as a held leading run and a tail of held terms, when it has that shape.
  bool tailed_ = false;
  compiled::Node root_;
  std::vector<TailTerm> tail_;
  compiled::PowerMemo powers_;
  double fixedValue_ = 0;
  std::vector<double> columnValues_;
  std::vector<double> rowValues_;
};

}  // namespace sections
