#include "expr/compiled/plane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "expr/evaluator.h"
#include "expr/rewriting.h"

namespace sections {

namespace compiled {

namespace {

bool IsLiteral(const Node& node) {
  return node.kind == NodeKind::Held && node.source == HeldSource::Literal;
}

// Which of the grid's column and row each node depends on. Operands precede their node.
std::vector<std::uint8_t> DependencyMasks(const Program& program, Variable column, Variable row) {
  std::vector<std::uint8_t> masks(program.nodes.size(), 0);
  for (std::size_t i = 0; i < program.nodes.size(); ++i) {
    const Node& node = program.nodes[i];
    if (node.kind == NodeKind::Variable) {
      if (node.variable == column) masks[i] = kColumnBit;
      if (node.variable == row) masks[i] = kRowBit;
    }
    for (std::uint32_t k = 0; k < node.count; ++k)
      masks[i] |= masks[program.operands[node.first + k].node];
  }
  return masks;
}

// The cache that holds what depends on the grid dependencies mask, and back.
HeldSource SourceOf(std::uint8_t mask) {
  if (mask == kColumnBit) return HeldSource::Column;
  if (mask == kRowBit) return HeldSource::Row;
  return HeldSource::Section;
}
std::uint8_t MaskOf(HeldSource source) {
  if (source == HeldSource::Column) return kColumnBit;
  if (source == HeldSource::Row) return kRowBit;
  return 0;
}

}  // namespace

Plane::Plane(const std::string& text, const Program* source, Variable column, Variable row)
    : text_(text),
      source_(source),
      column_(column),
      row_(row),
      fixed_(static_cast<Variable>(3 - static_cast<int>(column) - static_cast<int>(row))) {
  // The fixed coordinate is the one left over; with one variable twice there is none, and the
  // third coordinate of every sample would be read from beyond the grid's arrays.
  if (column == row) {
    throw std::invalid_argument(
        "PlaneEvaluator: the column and the row must be different variables");
  }
  if (source_ == nullptr) return;
  program_ = *source_;
  masks_ = DependencyMasks(program_, column, row);
  program_.root = Specialise(source_->root, kBothBits);
  FindTail();
  if (!tailed_) filter_.Build(program_);
}

void Plane::FindTail() {
  root_ = program_.nodes[program_.root];
  if (!root_.prefixed || root_.count < 2 || root_.count > kMaxTailParts) return;
  // A product's row loop reads its start once per row and its factors per column.
  const bool sum = root_.kind == NodeKind::Sum;
  const Node& start = program_.nodes[program_.operands[root_.first].node];
  if (start.kind != NodeKind::Held || (!sum && start.source == HeldSource::Column)) return;
  start_ = {0, start.source, start.entry, {}, {}, {}};
  for (std::uint32_t k = 1; k < root_.count; ++k) {
    const Operand operand = program_.operands[root_.first + k];
    const Node& term = program_.nodes[operand.node];
    if (term.kind != NodeKind::Held || (!sum && term.source == HeldSource::Row)) return;
    tail_.push_back({operand.mark, term.source, term.entry, {}, {}, {}});
  }
  for (std::size_t k = 0; k <= tail_.size(); ++k)
    adds_[k] = k == 0 || tail_[k - 1].mark == PlusMark;
  tailed_ = true;
}

std::vector<std::uint32_t>& Plane::FillsOf(HeldSource source) {
  if (source == HeldSource::Column) return columnFills_;
  if (source == HeldSource::Row) return rowFills_;
  return sectionFills_;
}

std::uint32_t Plane::AddHeld(HeldSource source, std::uint32_t node, std::uint32_t leading) {
  // A column or row entry is itself computed from the section's entries.
  const std::uint8_t target = MaskOf(source);
  const std::uint32_t fill =
      leading == 0 ? Specialise(node, target) : Rewrite(source_->nodes[node], leading, target);
  std::vector<std::uint32_t>& fills = FillsOf(source);
  Node held;
  held.kind = NodeKind::Held;
  held.source = source;
  held.entry = static_cast<std::uint32_t>(fills.size());
  fills.push_back(fill);
  program_.nodes.push_back(held);
  return static_cast<std::uint32_t>(program_.nodes.size() - 1);
}

// Returns a node of program_ that evaluates node (of the compiled program) where its value
// depends on exactly the grid dependencies target (kBothBits per sample, kColumnBit per column,
// kRowBit per row, 0 per section), reading what depends on less from the caches.
std::uint32_t Plane::Specialise(std::uint32_t index, std::uint8_t target) {
  const Node& node = source_->nodes[index];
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
std::uint32_t Plane::Rewrite(const Node& node, std::uint32_t count, std::uint8_t target) {
  const std::vector<Operand>& operands = source_->operands;
  std::vector<Operand> rewritten;
  std::uint32_t k = 0;
  if (target != 0 && (node.kind == NodeKind::Sum || node.kind == NodeKind::Product) &&
      !node.single) {
    std::uint8_t leadingMask = 0;
    while (k < count && (leadingMask | masks_[operands[node.first + k].node]) != target)
      leadingMask |= masks_[operands[node.first + k++].node];
    if (k > 0) {
      const auto self = static_cast<std::uint32_t>(&node - source_->nodes.data());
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

void Plane::FillOne(std::uint32_t fill, const Frame& frame, Held& held) {
  held = Held{};
  try {
    held.value = Run<true>(program_, fill, frame);
  } catch (const ArithmeticError& e) {
    heldFaults_.push_back({e.kind(), e.what()});
    held.fault = static_cast<std::uint32_t>(heldFaults_.size());
  }
}

void Plane::FillAll(const std::vector<std::uint32_t>& fills, Frame& frame, Held* out) {
  for (const std::uint32_t fill : fills) FillOne(fill, frame, *out++);
}

// The fills at every point where variable takes the given values, each fill across all the
// points at once; a point that meets a fault there is filled alone, as FillAll fills it. out
// holds the points one after another, fills.size() entries a point.
void Plane::FillAcross(const std::vector<std::uint32_t>& fills, Frame& frame, Variable variable,
                       std::span<const double> values, std::vector<Held>& out) {
  const std::size_t n = values.size();
  const std::size_t count = fills.size();
  // One fill is read straight from the runner, several from their copies.
  if (count > 1) acrossValues_.resize(count * n);
  acrossRedo_.resize(count * n);
  bool redo = false;
  for (std::size_t f = 0; f < count; ++f) {
    redo = across_.Run(program_, fills[f], frame, variable, values, acrossRedo_.data() + f * n) ||
           redo;
    if (count > 1) {
      for (std::size_t i = 0; i < n; ++i) acrossValues_[f * n + i] = across_.Value(i);
    }
  }
  // Every entry is written below, once.
  out.clear();
  out.reserve(count * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t f = 0; f < count; ++f) {
      if (!redo || acrossRedo_[f * n + i] == 0) {
        out.push_back({count > 1 ? acrossValues_[f * n + i] : across_.Value(i), 0});
        continue;
      }
      frame.xyz[static_cast<int>(variable)] = values[i];
      FillOne(fills[f], frame, out.emplace_back());
    }
  }
}

void Plane::Prepare(double fixed, std::span<const double> columns, std::span<const double> rows) {
  fixedValue_ = fixed;
  columnValues_.assign(columns.begin(), columns.end());
  rowValues_.assign(rows.begin(), rows.end());
  if (source_ == nullptr) return;
  heldFaults_.clear();
  Frame frame;
  frame.xyz[static_cast<int>(fixed_)] = fixed;
  frame.heldFaults = &heldFaults_;
  frame.powers = &powers_;
  sectionHeld_.resize(sectionFills_.size());
  FillAll(sectionFills_, frame, sectionHeld_.data());
  frame.section = sectionHeld_.data();
  FillAcross(columnFills_, frame, column_, columns, columnHeld_);
  frame.xyz[static_cast<int>(column_)] = 0;
  FillAcross(rowFills_, frame, row_, rows, rowHeld_);
  if (tailed_) {
    RoundTails();
  } else {
    filter_.Prepare(program_, sectionHeld_.data(), columnHeld_.data(), columnFills_.size(),
                    columns.size());
  }
}

// The caches of the section and of one row; the column is set per sample.
Frame Plane::RowFrame(std::size_t row) const {
  Frame frame;
  frame.section = sectionHeld_.data();
  frame.row = rowHeld_.data() + row * rowFills_.size();
  frame.heldFaults = &heldFaults_;
  return frame;
}

std::int8_t Plane::SignOf(const Frame& frame) const {
  try {
    return static_cast<std::int8_t>(
        SignClass(ResultOf(Run<false>(program_, program_.root, frame))));
  } catch (const ArithmeticError&) {
    return PlaneEvaluator::kFaultSign;
  }
}

void Plane::SignRow(std::size_t row, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  if (source_ == nullptr) {
    for (std::size_t i = 0; i < columns; ++i) {
      EvalResult r;
      try {
        Evaluate(r, i, row);
        signs[i] = static_cast<std::int8_t>(SignClass(r));
      } catch (const ArithmeticError&) {
        signs[i] = PlaneEvaluator::kFaultSign;
      }
    }
    return;
  }
  if (tailed_) {
    TailRow(row, signs);
    return;
  }
  Frame frame = RowFrame(row);
  // The filter decides where its bound allows; the interpreter takes the rest.
  if (!filter_.Row(program_, frame.section, frame.row, signs)) {
    for (std::size_t i = 0; i < columns; ++i) {
      frame.column = columnHeld_.data() + i * columnFills_.size();
      signs[i] = SignOf(frame);
    }
    return;
  }
  std::int8_t* const end = signs + columns;
  // By the C library's memchr, which looks at many bytes a step: most rows have few samples left.
  const auto next = [end](std::int8_t* from) {
    void* const found = std::memchr(from, kPending, static_cast<std::size_t>(end - from));
    return found == nullptr ? end : static_cast<std::int8_t*>(found);
  };
  for (std::int8_t* s = next(signs); s != end; s = next(s + 1)) {
    frame.column = columnHeld_.data() + static_cast<std::size_t>(s - signs) * columnFills_.size();
    *s = SignOf(frame);
  }
}

void Plane::Evaluate(EvalResult& result, std::size_t column, std::size_t row) const {
  if (source_ == nullptr) {
    double xyz[3];
    xyz[static_cast<int>(fixed_)] = fixedValue_;
    xyz[static_cast<int>(column_)] = columnValues_[column];
    xyz[static_cast<int>(row_)] = rowValues_[row];
    EvaluateExpr(text_, result, xyz[0], xyz[1], xyz[2]);
    return;
  }
  Frame frame = RowFrame(row);
  frame.column = columnHeld_.data() + column * columnFills_.size();
  result = ResultOf(Run<false>(program_, program_.root, frame));
}

}  // namespace compiled

PlaneEvaluator::PlaneEvaluator(const CompiledExpr& expr, Variable column, Variable row)
    : plane_(std::make_unique<compiled::Plane>(expr.text_, expr.program_.get(), column, row)) {}

PlaneEvaluator::~PlaneEvaluator() = default;
PlaneEvaluator::PlaneEvaluator(PlaneEvaluator&&) noexcept = default;
PlaneEvaluator& PlaneEvaluator::operator=(PlaneEvaluator&&) noexcept = default;

void PlaneEvaluator::Prepare(double fixed, std::span<const double> columns,
                             std::span<const double> rows) {
  plane_->Prepare(fixed, columns, rows);
}

void PlaneEvaluator::Evaluate(EvalResult& result, std::size_t column, std::size_t row) const {
  plane_->Evaluate(result, column, row);
}

bool PlaneEvaluator::HeldPartsOnly() const {
  return plane_->HeldPartsOnly();
}

void PlaneEvaluator::SignRow(std::size_t row, std::int8_t* signs) const {
  plane_->SignRow(row, signs);
}

}  // namespace sections
