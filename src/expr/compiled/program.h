#pragma once

// The compiled form's internals, private to the expression library: the program a text compiles
// to, what one evaluation of it reads, and the interpreter that runs it.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "common/extended.h"
#include "expr/compiled.h"
#include "expr/eval_types.h"
#include "expr/functions.h"

namespace sections::compiled {

enum class NodeKind : std::uint8_t { Held, Variable, Sum, Product, Power, Function };

// Where a held outcome lives: a number of the text, or a cache of a specialised plane.
enum class HeldSource : std::uint8_t { Literal, Section, Column, Row };

struct Node {
  NodeKind kind = NodeKind::Held;
  // Variable: the coordinate it reads.
  Variable variable = Variable::X;
  // Held: where its outcome lives.
  HeldSource source = HeldSource::Literal;
  // Product: a leading '-' negates the finished product.
  bool negate = false;
  // Product: a single factor, whose value is kept unrounded.
  bool single = false;
  // Sum, Product: the first operand is the held running total of a leading run of operands.
  bool prefixed = false;
  // Sum, Product, Power, Function: the operands, operands[first] onwards.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  // Held: the entry in its source.
  std::uint32_t entry = 0;
  // Function: the entry in Program::functions.
  std::uint32_t function = 0;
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

// Operands precede their node, so a program evaluates bottom-up in the order of nodes.
struct Program {
  std::vector<Node> nodes;
  std::vector<Operand> operands;
  std::vector<NamedFunction> functions;
  std::vector<Held> literals;
  std::vector<HeldFault> faults;
  std::uint32_t root = 0;
};

// Compiles text into program, cut exactly where the text evaluator cuts it. False (and program
// left empty) when the text lies outside what the compiler mirrors.
bool Compile(const std::string& text, Program& program);

// The program as one line of text, for tests and debugging: "sum(+ x, - power(y, 2))".
std::string PrintProgram(const Program& program);

// PowerPositive's results by the bits of its two operands, of which they are a function alone,
// so that a repeated power is computed once: filling a plane's caches meets many (the column at
// -y squares |y| as the one at +y), and a plane prepared again for the next section of a sweep
// meets the same columns and rows again. A fault is not kept; it is met again by computing again.
class PowerMemo {
 public:
  // Forgets every result. Fillings need not: a kept result is exact for any filling.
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

// Inside the compiled form an undefined value is a NaN, which the evaluator's arithmetic never
// produces (a NaN result is an InvalidOperation fault): it travels in a register with the value.
inline constexpr Extended kUndefinedValue = std::numeric_limits<Extended>::quiet_NaN();

inline bool IsUndefined(Extended v) {
  return v != v;
}

inline EvalResult ResultOf(Extended v) {
  return IsUndefined(v) ? UndefinedResult : EvalResult{v, false};
}

inline Extended ValueOf(const EvalResult& r) {
  return r.Undefined ? kUndefinedValue : r.Value;
}

// The held outcome of that source and entry as frame sees it (a literal from program).
inline const Held& HeldAt(const Program& program, HeldSource source, std::uint32_t entry,
                          const Frame& frame) {
  switch (source) {
    case HeldSource::Literal:
      break;
    case HeldSource::Section:
      return frame.section[entry];
    case HeldSource::Column:
      return frame.column[entry];
    case HeldSource::Row:
      return frame.row[entry];
  }
  return program.literals[entry];
}

// The value of node index of program in frame, a NaN where undefined; throws ArithmeticError
// where the text evaluator would. Memo: powers are looked up in frame.powers first (while
// filling a plane's caches); the per-sample instance carries no check of it.
template <bool Memo>
Extended Run(const Program& program, std::uint32_t index, const Frame& frame);
extern template Extended Run<false>(const Program&, std::uint32_t, const Frame&);
extern template Extended Run<true>(const Program&, std::uint32_t, const Frame&);

// Run<true> of one node at many points that differ from a frame only in one coordinate, a node
// kind at a time over all the points instead of a point at a time over all the nodes. Where a
// point meets a fault anywhere (also in a part the point alone would not reach) it is left to
// Run<true> of that point alone, which raises what the text evaluator raises; every other point
// gets what Run<true> gives it, bit for bit. Keeps its buffers from run to run.
class AcrossRunner {
 public:
  // Runs the node at the points where variable is values[i]; redo[i] is set to 1 where the point
  // must be run alone, 0 elsewhere. Returns whether any point must.
  bool Run(const Program& program, std::uint32_t index, const Frame& frame, Variable variable,
           std::span<const double> values, std::uint8_t* redo);
  // The value at point i of the last run, where redo[i] is 0.
  Extended Value(std::size_t i) const {
    return result_.doubles ? result_.doubles[i * result_.step] : result_.extended[i * result_.step];
  }

 private:
  // A node's values: those of point i at [i * step] (step 0: one value at every point), Doubles
  // where doubles is set (a sum, a product of factors, a power, a variable), else extended.
  struct Values {
    const double* doubles;
    const Extended* extended;
    std::size_t step;
  };
  Values ValuesOf(std::uint32_t index, std::size_t depth);
  void StartsOf(const Values& start, double* r) const;
  double* Doubles(std::size_t depth);
  Extended* Extendeds(std::size_t depth);
  template <typename Number, typename Step>
  void EachPoint(Number* result, Step step);

  const Program* program_ = nullptr;
  const Frame* frame_ = nullptr;
  Variable variable_ = Variable::X;
  std::span<const double> values_;
  std::uint8_t* redo_ = nullptr;
  bool allRedo_ = false;
  Values result_{};
  // One buffer of a value per point for each depth of the node being run.
  std::vector<std::vector<double>> doubles_;
  std::vector<std::vector<Extended>> extendeds_;
};

}  // namespace sections::compiled
