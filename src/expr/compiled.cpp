#include "expr/compiled.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "expr/functions.h"
#include "expr/number.h"
#include "expr/power.h"
#include "expr/precision.h"
#include "expr/rewriting.h"

namespace sections {

namespace {

using compiled::Frame;
using compiled::Held;
using compiled::HeldFault;
using compiled::HeldSource;
using compiled::Node;
using compiled::NodeKind;
using compiled::Operand;
using compiled::Program;

// The longest text, and rewritten piece, that is compiled: expression texts hold at most 255
// characters. Longer ones go to the text evaluator.
constexpr std::size_t kMaxCompiledLength = 255;

// Thrown while compiling a text that lies outside the accepted syntax (an empty piece,
// unbalanced parentheses, blanks, typed marks, ...). Such a text is left to the text evaluator,
// which decides it; handing it over whole is exact by construction.
struct NotMirrored {};

void Require(bool condition) {
  if (!condition) throw NotMirrored{};
}

// Parentheses of text never close more than they opened, and all close at the end.
bool Balanced(const std::string& text) {
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

bool AcceptedCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(' || c == ')';
}

bool IsLiteral(const Node& node) {
  return node.kind == NodeKind::Held &&
         node.index == static_cast<std::uint8_t>(HeldSource::Literal);
}

// Builds the tree by cutting the text exactly where the text evaluator cuts it.
class Compiler {
 public:
  explicit Compiler(Program& program) : program_(program) {}

  std::uint32_t Expr(std::string text) {
    Require(!text.empty() && text.size() <= kMaxCompiledLength && Balanced(text));
    MarkOperators(text);
    Require(text.size() <= kMaxCompiledLength);
    return FirstMark(PlusMark, text) != 0 ? Sum(std::move(text)) : Product(std::move(text));
  }

 private:
  std::uint32_t Sum(std::string text) {
    text[0] = text[0] == '+' ? PlusMark : MinusMark;
    std::vector<Operand> terms;
    for (;;) {
      const std::size_t p = FirstMark(PlusMark, text);
      const char mark = text[p - 1];
      text.erase(0, p);
      const std::size_t next = FirstMark(PlusMark, text);
      const std::string term = next == 0 ? text : text.substr(0, next - 1);
      Require(!term.empty());
      terms.push_back({Product(term), mark});
      if (next == 0) break;
    }
    Node node;
    node.kind = NodeKind::Sum;
    FoldLeadingNumbers(node, terms);
    return Add(node, terms);
  }

  std::uint32_t Product(std::string text) {
    const char sign = text[0];
    if (sign == '+' || sign == '-') text.erase(0, 1);
    Require(!text.empty());
    Node node;
    node.kind = NodeKind::Product;
    node.negate = sign == '-';
    if (FirstMark(TimesMark, text) == 0) {
      const std::uint32_t factor = Factor(text);
      if (!node.negate) return factor;
      node.single = true;
      return Add(node, {{factor, TimesMark}});
    }
    text.insert(text.begin(), TimesMark);
    std::vector<Operand> factors;
    for (;;) {
      const std::size_t p = FirstMark(TimesMark, text);
      const char mark = text[p - 1];
      text.erase(0, p);
      const std::size_t next = FirstMark(TimesMark, text);
      const std::string factor = next == 0 ? text : text.substr(0, next - 1);
      Require(!factor.empty());
      factors.push_back({Factor(factor), mark});
      if (next == 0) break;
    }
    FoldLeadingNumbers(node, factors);
    return Add(node, factors);
  }

  std::uint32_t Factor(const std::string& text) {
    if (text.find(PowerMark) != std::string::npos) return Power(text);
    const std::size_t open = text.find('(');
    if (open == std::string::npos) {
      Node node;
      if (text[0] == 'x' || text[0] == 'y' || text[0] == 'z') {
        node.kind = NodeKind::Variable;
        node.index = static_cast<std::uint8_t>(text[0] - 'x');
        return Add(node, {});
      }
      return Literal(text);
    }
    Require(text.back() == ')' && text.size() >= open + 2);
    const std::uint32_t argument = Expr(text.substr(open + 1, text.size() - open - 2));
    if (open == 0) return argument;
    const std::string name = text.substr(0, open);
    for (char c : name) Require(c != ')');
    Node node;
    node.kind = NodeKind::Function;
    node.slot = static_cast<std::uint32_t>(program_.functions.size());
    program_.functions.push_back(LookUpFunction(name));
    return Add(node, {{argument, 0}});
  }

  std::uint32_t Power(std::string text) {
    GroupPowers(text);
    Require(text.size() <= kMaxCompiledLength);
    const std::size_t p = text.find(PowerMark);
    Require(p > 0);
    const std::uint32_t base = Factor(text.substr(0, p));
    const std::uint32_t exponent = Factor(text.substr(p + 1));
    Node node;
    node.kind = NodeKind::Power;
    return Add(node, {{base, 0}, {exponent, 0}});
  }

  // A number, converted once; a fault of its rounding is held until it is met.
  std::uint32_t Literal(const std::string& text) {
    Held held;
    try {
      held.value = ConvertNumber(text);
    } catch (const ArithmeticError& e) {
      program_.faults.push_back({e.kind(), e.what()});
      held.fault = static_cast<std::uint32_t>(program_.faults.size());
    }
    Node node;
    node.kind = NodeKind::Held;
    node.index = static_cast<std::uint8_t>(HeldSource::Literal);
    node.slot = static_cast<std::uint32_t>(program_.literals.size());
    program_.literals.push_back(held);
    return Add(node, {});
  }

  std::uint32_t Add(Node node, std::vector<Operand> operands) {
    for (Operand& operand : operands) operand.exact = YieldsDouble(operand.node);
    node.first = static_cast<std::uint32_t>(program_.operands.size());
    node.count = static_cast<std::uint32_t>(operands.size());
    program_.operands.insert(program_.operands.end(), operands.begin(), operands.end());
    program_.nodes.push_back(node);
    return static_cast<std::uint32_t>(program_.nodes.size() - 1);
  }

  // The running total of a leading run of numbers, computed once as every evaluation would
  // compute it, becomes the node's held start. A run whose total would fault or be undefined is
  // left as it is, to meet that where the text evaluator meets it.
  void FoldLeadingNumbers(Node& node, std::vector<Operand>& operands) {
    const bool sum = node.kind == NodeKind::Sum;
    double total = sum ? 0.0 : 1.0;
    std::size_t k = 0;
    try {
      for (; k < operands.size(); ++k) {
        const Node& operand = program_.nodes[operands[k].node];
        if (!IsLiteral(operand)) break;
        const Held& held = program_.literals[operand.slot];
        if (held.fault != 0) break;
        const double f = RoundToDouble(held.value);
        const char mark = operands[k].mark;
        if (sum) {
          total = mark == PlusMark ? AddRounded(total, f) : SubtractRounded(total, f);
        } else if (mark == TimesMark) {
          total = MultiplyRounded(total, f);
        } else if (f == 0) {
          break;
        } else {
          total = DivideRounded(total, f);
        }
      }
    } catch (const ArithmeticError&) {
      // The steps before the faulting one are folded; it faults at evaluation.
    }
    if (k == 0) return;
    Node start;
    start.kind = NodeKind::Held;
    start.index = static_cast<std::uint8_t>(HeldSource::Literal);
    start.slot = static_cast<std::uint32_t>(program_.literals.size());
    program_.literals.push_back({total, 0});
    operands.erase(operands.begin(), operands.begin() + static_cast<long>(k));
    operands.insert(operands.begin(), {Add(start, {}), 0});
    node.prefixed = true;
  }

  bool YieldsDouble(std::uint32_t index) const {
    const Node& node = program_.nodes[index];
    switch (node.kind) {
      case NodeKind::Function:
        return false;
      case NodeKind::Product:
        // A single factor keeps its unrounded value.
        return !node.single || program_.operands[node.first].exact;
      default:
        return true;
    }
  }

  Program& program_;
};

// Inside the compiled form an undefined value is a NaN, which the evaluator's arithmetic never
// produces (a NaN result is an InvalidOperation fault): it travels in a register with the value.
constexpr Extended kUndefinedValue = std::numeric_limits<Extended>::quiet_NaN();

constexpr double kUndefinedDouble = std::numeric_limits<double>::quiet_NaN();

// A sign not yet decided in a row's loop (distinct from every sign and from kFaultSign).
constexpr std::int8_t kPending = 3;

// Sums of Doubles below this magnitude cannot overflow.
constexpr double kFarFromOverflow = 0x1p1020;

bool IsUndefined(Extended v) {
  return v != v;
}

EvalResult ResultOf(Extended v) {
  return IsUndefined(v) ? UndefinedResult : EvalResult{v, false};
}

Extended ValueOf(const EvalResult& r) {
  return r.Undefined ? kUndefinedValue : r.Value;
}

[[noreturn]] void Raise(const HeldFault& fault) {
  throw ArithmeticError(fault.kind, fault.message);
}

// Memo: powers are looked up in frame.powers first (while filling a plane's caches); the
// per-sample instances carry no check of it.
template <bool Memo>
Extended Run(const Program& program, std::uint32_t index, const Frame& frame);

Extended MemoPower(Extended base, Extended exponent, compiled::PowerMemo& memo) {
  return ValueOf(CombinePowerThrough(ResultOf(base), ResultOf(exponent), memo));
}

template <bool Memo>
inline Extended PowerOf(Extended base, Extended exponent, const Frame& frame) {
  if constexpr (Memo) {
    return MemoPower(base, exponent, *frame.powers);
  } else {
    return ValueOf(CombinePower(ResultOf(base), ResultOf(exponent)));
  }
}

Extended RunHeld(const Program& program, const Node& node, const Frame& frame) {
  const Held* held = nullptr;
  switch (static_cast<HeldSource>(node.index)) {
    case HeldSource::Literal:
      held = &program.literals[node.slot];
      if (held->fault != 0) Raise(program.faults[held->fault - 1]);
      return held->value;
    case HeldSource::Section:
      held = frame.section + node.slot;
      break;
    case HeldSource::Column:
      held = frame.column + node.slot;
      break;
    case HeldSource::Row:
      held = frame.row + node.slot;
      break;
  }
  if (held->fault != 0) Raise((*frame.heldFaults)[held->fault - 1]);
  return held->value;
}

// An operand; variables and numbers without a call.
bool IsLeaf(const Node& node) {
  return node.kind == NodeKind::Variable || IsLiteral(node);
}

// The value of a variable or a number.
Extended LeafValue(const Program& program, const Node& node, const Frame& frame) {
  if (node.kind == NodeKind::Variable) return frame.xyz[node.index];
  const Held& held = program.literals[node.slot];
  if (held.fault != 0) Raise(program.faults[held.fault - 1]);
  return held.value;
}

// An operand; variables, numbers and powers of them without a call of Run.
template <bool Memo>
inline Extended RunOperand(const Program& program, std::uint32_t index, const Frame& frame) {
  const Node& node = program.nodes[index];
  if (IsLeaf(node)) return LeafValue(program, node, frame);
  if (node.kind == NodeKind::Power) {
    const Node& base = program.nodes[program.operands[node.first].node];
    const Node& exponent = program.nodes[program.operands[node.first + 1].node];
    if (IsLeaf(base) && IsLeaf(exponent)) {
      const Extended a = LeafValue(program, base, frame);
      const Extended b = LeafValue(program, exponent, frame);
      return PowerOf<Memo>(a, b, frame);
    }
  }
  return Run<Memo>(program, index, frame);
}

// The running sum of the first count terms; a prefixed node starts from its held total.
template <bool Memo>
Extended RunSum(const Program& program, const Node& node, std::uint32_t count, const Frame& frame) {
  const Operand* term = program.operands.data() + node.first;
  const Operand* const end = term + count;
  double sum = 0.0;
  if (node.prefixed) {
    const Extended start = RunOperand<Memo>(program, term->node, frame);
    if (IsUndefined(start)) return start;
    sum = static_cast<double>(start);
    ++term;
  } else if (term != end) {
    // The first step from 0.0 is exact: 0.0 + f is f and 0.0 - f is -f, except that a zero of
    // either sign gives +0.
    const Extended v = RunOperand<Memo>(program, term->node, frame);
    if (IsUndefined(v)) return v;
    const double f = term->exact ? static_cast<double>(v) : RoundToDouble(v);
    sum = f == 0 ? 0.0 : term->mark == PlusMark ? f : -f;
    ++term;
  }
  for (; term != end; ++term) {
    const Extended v = RunOperand<Memo>(program, term->node, frame);
    if (IsUndefined(v)) return v;
    const double f = term->exact ? static_cast<double>(v) : RoundToDouble(v);
    sum = term->mark == PlusMark ? AddRounded(sum, f) : SubtractRounded(sum, f);
  }
  return sum;
}

// The running product of the first count factors, before the leading sign.
template <bool Memo>
Extended RunProduct(const Program& program, const Node& node, std::uint32_t count,
                    const Frame& frame) {
  const Operand* factor = program.operands.data() + node.first;
  const Operand* const end = factor + count;
  double product = 1.0;
  if (node.prefixed) {
    const Extended start = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(start)) return start;
    product = static_cast<double>(start);
    ++factor;
  } else if (factor != end && factor->mark == TimesMark) {
    // The first step from 1.0 is exact: 1.0 * f is f.
    const Extended v = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(v)) return v;
    product = factor->exact ? static_cast<double>(v) : RoundToDouble(v);
    ++factor;
  }
  for (; factor != end; ++factor) {
    const Extended v = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(v)) return v;
    const double f = factor->exact ? static_cast<double>(v) : RoundToDouble(v);
    if (factor->mark == TimesMark) {
      product = MultiplyRounded(product, f);
    } else {
      if (f == 0) return kUndefinedValue;
      product = DivideRounded(product, f);
    }
  }
  return product;
}

template <bool Memo>
Extended Run(const Program& program, std::uint32_t index, const Frame& frame) {
  const Node& node = program.nodes[index];
  switch (node.kind) {
    case NodeKind::Held:
      return RunHeld(program, node, frame);
    case NodeKind::Variable:
      return frame.xyz[node.index];
    case NodeKind::Sum:
      return RunSum<Memo>(program, node, node.count, frame);
    case NodeKind::Product: {
      // A negated undefined value stays a NaN.
      if (node.single) return -RunOperand<Memo>(program, program.operands[node.first].node, frame);
      const Extended product = RunProduct<Memo>(program, node, node.count, frame);
      return node.negate ? -product : product;
    }
    case NodeKind::Power: {
      const Extended base = RunOperand<Memo>(program, program.operands[node.first].node, frame);
      const Extended exponent =
          RunOperand<Memo>(program, program.operands[node.first + 1].node, frame);
      return PowerOf<Memo>(base, exponent, frame);
    }
    case NodeKind::Function: {
      const Extended argument = RunOperand<Memo>(program, program.operands[node.first].node, frame);
      if (IsUndefined(argument)) return argument;
      EvalResult r{argument, false};
      ApplyFunction(program.functions[node.slot], r);
      return ValueOf(r);
    }
  }
  return kUndefinedValue;
}

}  // namespace

namespace compiled {

double PowerMemo::operator()(double base, double exponent) {
  constexpr std::size_t kEntries = 1024;
  if (entries_.empty()) entries_.resize(kEntries);
  const auto b = std::bit_cast<std::uint64_t>(base);
  const auto e = std::bit_cast<std::uint64_t>(exponent);
  const std::uint64_t hash = (b ^ (e * 0x9e3779b97f4a7c15u)) * 0xff51afd7ed558ccdu;
  Entry& entry = entries_[hash >> 54];
  if (entry.generation == generation_ && entry.base == b && entry.exponent == e) return entry.value;
  const double value = PowerPositive(base, exponent);
  entry = {b, e, value, generation_};
  return value;
}

}  // namespace compiled

CompiledExpr::CompiledExpr(std::string text) : text_(std::move(text)) {
  bool accepted = true;
  for (char c : text_) accepted = accepted && AcceptedCharacter(c);
  if (!accepted) return;
  try {
    program_.root = Compiler(program_).Expr(text_);
    compiled_ = true;
  } catch (const NotMirrored&) {
    program_ = Program{};
  }
}

void CompiledExpr::Evaluate(EvalResult& result, double x, double y, double z) const {
  if (!compiled_) {
    EvaluateExpr(text_, result, x, y, z);
    return;
  }
  Frame frame;
  frame.xyz[0] = x;
  frame.xyz[1] = y;
  frame.xyz[2] = z;
  result = ResultOf(Run<false>(program_, program_.root, frame));
}

namespace {

constexpr std::uint8_t kColumnBit = 1;
constexpr std::uint8_t kRowBit = 2;
constexpr std::uint8_t kBothBits = kColumnBit | kRowBit;

// Which of the grid's column and row each node depends on. Operands precede their node.
std::vector<std::uint8_t> DependencyMasks(const Program& program, Variable column, Variable row) {
  std::vector<std::uint8_t> masks(program.nodes.size(), 0);
  for (std::size_t i = 0; i < program.nodes.size(); ++i) {
    const Node& node = program.nodes[i];
    if (node.kind == NodeKind::Variable) {
      if (node.index == static_cast<std::uint8_t>(column)) masks[i] = kColumnBit;
      if (node.index == static_cast<std::uint8_t>(row)) masks[i] = kRowBit;
    }
    for (std::uint32_t k = 0; k < node.count; ++k)
      masks[i] |= masks[program.operands[node.first + k].node];
  }
  return masks;
}

HeldSource SourceOf(std::uint8_t mask) {
  if (mask == kColumnBit) return HeldSource::Column;
  if (mask == kRowBit) return HeldSource::Row;
  return HeldSource::Section;
}

}  // namespace

PlaneEvaluator::PlaneEvaluator(const CompiledExpr& expr, Variable column, Variable row)
    : expr_(expr),
      column_(column),
      row_(row),
      fixed_(static_cast<Variable>(3 - static_cast<int>(column) - static_cast<int>(row))) {
  if (!expr.IsCompiled()) return;
  program_ = expr.program_;
  masks_ = DependencyMasks(program_, column, row);
  program_.root = Specialise(expr.program_.root, kBothBits);
  FindTail();
}

void PlaneEvaluator::FindTail() {
  root_ = program_.nodes[program_.root];
  if (!root_.prefixed || root_.count < 2) return;
  const Node& start = program_.nodes[program_.operands[root_.first].node];
  if (static_cast<HeldSource>(start.index) == HeldSource::Column) return;
  for (std::uint32_t k = 1; k < root_.count; ++k) {
    const Operand operand = program_.operands[root_.first + k];
    const Node& term = program_.nodes[operand.node];
    if (term.kind != NodeKind::Held || static_cast<HeldSource>(term.index) == HeldSource::Row)
      return;
    tail_.push_back({operand.mark, static_cast<HeldSource>(term.index), term.slot, {}, {}, {}});
  }
  tailed_ = true;
}

std::uint32_t PlaneEvaluator::AddHeld(HeldSource source, std::uint32_t node,
                                      std::uint32_t leading) {
  // A column or row entry is itself computed from the section's entries.
  const std::uint8_t target = source == HeldSource::Column ? kColumnBit
                              : source == HeldSource::Row  ? kRowBit
                                                           : 0;
  const std::uint32_t fill = leading == 0 ? Specialise(node, target)
                                          : Rewrite(expr_.program_.nodes[node], leading, target);
  std::vector<std::uint32_t>& fills = source == HeldSource::Column ? columnFills_
                                      : source == HeldSource::Row  ? rowFills_
                                                                   : sectionFills_;
  Node held;
  held.kind = NodeKind::Held;
  held.index = static_cast<std::uint8_t>(source);
  held.slot = static_cast<std::uint32_t>(fills.size());
  fills.push_back(fill);
  program_.nodes.push_back(held);
  return static_cast<std::uint32_t>(program_.nodes.size() - 1);
}

// Returns a node of program_ that evaluates node (of the compiled program) where its value
// depends on exactly the grid dependencies target (kBothBits per sample, kColumnBit per column,
// kRowBit per row, 0 per section), reading what depends on less from the caches.
std::uint32_t PlaneEvaluator::Specialise(std::uint32_t index, std::uint8_t target) {
  const Node& node = expr_.program_.nodes[index];
  if (masks_[index] != target) {
    if (IsLiteral(node)) return index;
    return AddHeld(SourceOf(masks_[index]), index, 0);
  }
  if (target == 0) return index;
  return Rewrite(node, node.count, target);
}

// A copy of node with its first count operands specialised to target; a leading run of them
// that depends on less than target becomes one held running total. With count short of all
// operands the copy is the running total of those, before any leading sign.
std::uint32_t PlaneEvaluator::Rewrite(const Node& node, std::uint32_t count, std::uint8_t target) {
  const std::vector<Operand>& operands = expr_.program_.operands;
  std::vector<Operand> rewritten;
  std::uint32_t k = 0;
  if (target != 0 && (node.kind == NodeKind::Sum || node.kind == NodeKind::Product) &&
      !node.single) {
    std::uint8_t leadingMask = 0;
    while (k < count && (leadingMask | masks_[operands[node.first + k].node]) != target)
      leadingMask |= masks_[operands[node.first + k++].node];
    if (k > 0) {
      const auto self = static_cast<std::uint32_t>(&node - expr_.program_.nodes.data());
      rewritten.push_back({AddHeld(SourceOf(leadingMask), self, k), 0});
    }
  }
  for (std::uint32_t i = k; i < count; ++i) {
    const Operand operand = operands[node.first + i];
    rewritten.push_back(
        {target == 0 ? operand.node : Specialise(operand.node, target), operand.mark});
  }
  Node copy = node;
  copy.prefixed = node.prefixed || k > 0;
  if (count < node.count) copy.negate = false;
  copy.first = static_cast<std::uint32_t>(program_.operands.size());
  copy.count = static_cast<std::uint32_t>(rewritten.size());
  program_.operands.insert(program_.operands.end(), rewritten.begin(), rewritten.end());
  program_.nodes.push_back(copy);
  return static_cast<std::uint32_t>(program_.nodes.size() - 1);
}

void PlaneEvaluator::FillAll(const std::vector<std::uint32_t>& fills, Frame& frame, Held* out) {
  for (const std::uint32_t fill : fills) {
    Held& held = *out++;
    held = Held{};
    try {
      held.value = Run<true>(program_, fill, frame);
    } catch (const ArithmeticError& e) {
      heldFaults_.push_back({e.kind(), e.what()});
      held.fault = static_cast<std::uint32_t>(heldFaults_.size());
    }
  }
}

void PlaneEvaluator::Prepare(double fixed, std::span<const double> columns,
                             std::span<const double> rows) {
  fixedValue_ = fixed;
  columnValues_.assign(columns.begin(), columns.end());
  rowValues_.assign(rows.begin(), rows.end());
  if (!expr_.IsCompiled()) return;
  heldFaults_.clear();
  powers_.Forget();
  Frame frame;
  frame.xyz[static_cast<int>(fixed_)] = fixed;
  frame.heldFaults = &heldFaults_;
  frame.powers = &powers_;
  sectionHeld_.resize(sectionFills_.size());
  FillAll(sectionFills_, frame, sectionHeld_.data());
  frame.section = sectionHeld_.data();
  columnHeld_.resize(columnFills_.size() * columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    frame.xyz[static_cast<int>(column_)] = columns[i];
    FillAll(columnFills_, frame, columnHeld_.data() + i * columnFills_.size());
  }
  frame.xyz[static_cast<int>(column_)] = 0;
  rowHeld_.resize(rowFills_.size() * rows.size());
  for (std::size_t j = 0; j < rows.size(); ++j) {
    frame.xyz[static_cast<int>(row_)] = rows[j];
    FillAll(rowFills_, frame, rowHeld_.data() + j * rowFills_.size());
  }
  if (tailed_) RoundTails();
}

// Rounds every tail term for every column; a fault of that rounding belongs to the same step.
void PlaneEvaluator::RoundTails() {
  for (TailTerm& term : tail_) {
    term.values.assign(columnValues_.size(), kUndefinedDouble);
    term.faults.assign(columnValues_.size(), 0);
    term.special.clear();
    for (std::size_t i = 0; i < columnValues_.size(); ++i) {
      const Held& held = term.source == HeldSource::Column
                             ? columnHeld_[i * columnFills_.size() + term.slot]
                         : term.source == HeldSource::Section ? sectionHeld_[term.slot]
                                                              : program_.literals[term.slot];
      if (held.fault != 0) {
        term.faults[i] = 1;
      } else if (!IsUndefined(held.value)) {
        try {
          term.values[i] = RoundToDouble(held.value);
        } catch (const ArithmeticError&) {
          term.faults[i] = 1;
        }
      }
      if (!(std::fabs(term.values[i]) < kFarFromOverflow))
        term.special.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

std::int8_t PlaneEvaluator::SignOf(const Frame& frame) const {
  try {
    const Extended v = Run<false>(program_, program_.root, frame);
    if (IsUndefined(v)) return 0;
    return v > 0 ? 1 : -1;
  } catch (const ArithmeticError&) {
    return kFaultSign;
  }
}

void PlaneEvaluator::SignRow(std::size_t row, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  if (!expr_.IsCompiled()) {
    for (std::size_t i = 0; i < columns; ++i) {
      EvalResult r;
      try {
        Evaluate(r, i, row);
        signs[i] = r.Undefined ? 0 : r.Value > 0 ? 1 : -1;
      } catch (const ArithmeticError&) {
        signs[i] = kFaultSign;
      }
    }
    return;
  }
  Frame frame;
  frame.section = sectionHeld_.data();
  frame.row = rowHeld_.data() + row * rowFills_.size();
  frame.heldFaults = &heldFaults_;
  if (!tailed_) {
    for (std::size_t i = 0; i < columns; ++i) {
      frame.column = columnHeld_.data() + i * columnFills_.size();
      signs[i] = SignOf(frame);
    }
    return;
  }
  const Node& startNode = program_.nodes[program_.operands[root_.first].node];
  const Held& start = static_cast<HeldSource>(startNode.index) == HeldSource::Row
                          ? frame.row[startNode.slot]
                      : static_cast<HeldSource>(startNode.index) == HeldSource::Section
                          ? frame.section[startNode.slot]
                          : program_.literals[startNode.slot];
  if (start.fault != 0 || IsUndefined(start.value)) {
    std::fill(signs, signs + columns, start.fault != 0 ? kFaultSign : std::int8_t{0});
    return;
  }
  const double total = static_cast<double>(start.value);
  if (root_.kind == NodeKind::Sum) {
    SumRow(total, signs);
  } else {
    ProductRow(total, signs);
  }
}

namespace {

// The sign of the last step of a sum, total + term or total - term. Both roundings keep the sign
// of a multiple of the smallest subnormal, so the sign is that of the exact result, which a
// Double comparison gives as long as the result stays far from overflow; otherwise the rounded
// step itself decides, and raises.
std::int8_t LastSumSign(double total, double term, bool adds) {
  if (std::fabs(term) < kFarFromOverflow && std::fabs(total) < kFarFromOverflow)
    return (adds ? term > -total : total > term) ? 1 : -1;
  return (adds ? AddRounded(total, term) : SubtractRounded(total, term)) > 0 ? 1 : -1;
}

// The eight signs, +1 for a set bit and -1 for a clear one, of every 8-bit mask, byte k for bit k.
constexpr std::array<std::uint64_t, 256> kMaskSigns = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    for (unsigned k = 0; k < 8; ++k)
      table[mask] |= std::uint64_t{(mask >> k & 1) != 0 ? 0x01u : 0xFFu} << (8 * k);
  }
  return table;
}();

// signs[i] = +1 where values[i] > bound (Greater) or values[i] < bound (!Greater), else -1 (also
// for a NaN), eight columns per step: the compiler leaves the plain loop scalar at -O2.
template <bool Greater>
void CompareRow(const double* values, std::size_t n, double bound, std::int8_t* signs) {
  const __m128d b = _mm_set1_pd(bound);
  std::size_t i = 0;
  const auto bits = [b](const double* pair) {
    const __m128d v = _mm_loadu_pd(pair);
    return static_cast<unsigned>(
        _mm_movemask_pd(Greater ? _mm_cmpgt_pd(v, b) : _mm_cmplt_pd(v, b)));
  };
  for (; i + 8 <= n; i += 8) {
    const double* const v = values + i;
    const unsigned mask = bits(v) | bits(v + 2) << 2 | bits(v + 4) << 4 | bits(v + 6) << 6;
    std::memcpy(signs + i, &kMaskSigns[mask], 8);
  }
  for (; i < n; ++i) signs[i] = (Greater ? values[i] > bound : values[i] < bound) ? 1 : -1;
}

}  // namespace

void PlaneEvaluator::SumRow(double total, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  const TailTerm& last = tail_.back();
  const bool adds = last.mark == PlusMark;
  const double* const lastValues = last.values.data();
  const std::uint8_t* const lastFaults = last.faults.data();
  if (tail_.size() == 1 && std::fabs(total) < kFarFromOverflow) {
    // The common case, one term per sample: a comparison, then the columns where the term is
    // undefined, a fault or large are done one by one.
    if (adds) {
      CompareRow<true>(lastValues, columns, -total, signs);
    } else {
      CompareRow<false>(lastValues, columns, total, signs);
    }
    for (const std::uint32_t i : last.special) {
      const double t = lastValues[i];
      if (t != t) {
        signs[i] = lastFaults[i] ? kFaultSign : 0;
        continue;
      }
      try {
        signs[i] = LastSumSign(total, t, adds);
      } catch (const ArithmeticError&) {
        signs[i] = kFaultSign;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < columns; ++i) {
    double running = total;
    std::int8_t sign = kPending;
    try {
      for (std::size_t k = 0; k + 1 < tail_.size(); ++k) {
        const TailTerm& term = tail_[k];
        const double t = term.values[i];
        if (t != t) {
          sign = term.faults[i] ? kFaultSign : 0;
          break;
        }
        running = term.mark == PlusMark ? AddRounded(running, t) : SubtractRounded(running, t);
      }
      if (sign == kPending) {
        const double t = lastValues[i];
        sign = t != t ? (lastFaults[i] ? kFaultSign : 0) : LastSumSign(running, t, adds);
      }
    } catch (const ArithmeticError&) {
      sign = kFaultSign;
    }
    signs[i] = sign;
  }
}

void PlaneEvaluator::ProductRow(double total, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  for (std::size_t i = 0; i < columns; ++i) {
    double running = total;
    std::int8_t sign = kPending;
    try {
      for (const TailTerm& term : tail_) {
        const double t = term.values[i];
        if (t != t) {
          sign = term.faults[i] ? kFaultSign : 0;
          break;
        }
        if (term.mark == TimesMark) {
          running = MultiplyRounded(running, t);
        } else if (t == 0) {
          sign = 0;
          break;
        } else {
          running = DivideRounded(running, t);
        }
      }
      if (sign == kPending) sign = (root_.negate ? -running : running) > 0 ? 1 : -1;
    } catch (const ArithmeticError&) {
      sign = kFaultSign;
    }
    signs[i] = sign;
  }
}

void PlaneEvaluator::Evaluate(EvalResult& result, std::size_t column, std::size_t row) const {
  if (!expr_.IsCompiled()) {
    double xyz[3];
    xyz[static_cast<int>(fixed_)] = fixedValue_;
    xyz[static_cast<int>(column_)] = columnValues_[column];
    xyz[static_cast<int>(row_)] = rowValues_[row];
    EvaluateExpr(expr_.Text(), result, xyz[0], xyz[1], xyz[2]);
    return;
  }
  Frame frame;
  frame.section = sectionHeld_.data();
  frame.column = columnHeld_.data() + column * columnFills_.size();
  frame.row = rowHeld_.data() + row * rowFills_.size();
  frame.heldFaults = &heldFaults_;
  result = ResultOf(Run<false>(program_, program_.root, frame));
}

}  // namespace sections
