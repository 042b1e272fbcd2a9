/*
 * Turns a program into a linear list of steps over numbered slots and loads the slots whose values
 * stay fixed within a section. Build runs first: it finds the nodes the root needs, gives each
 * step its inputs and output slot, and gives up on the whole plan at a node it cannot bound.
 * Prepare then sizes the value and bound arrays, slots by columns, and fills them from the held
 * outcomes. Row, Point and Points load the remaining leaves and run the steps, and they refuse
 * unless both stages succeeded.
 */
#include "expr/compiled/filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "expr/compiled/filter_bounds.h"
#include "expr/rewriting.h"

// The sign filter's plan: which steps a program's root needs per sample, and what a section holds
// for them. Its row loops are in filter_kernels.cpp.

namespace sections::compiled {

namespace filter {

// The range test is negated so that a NaN fails it too. On failure both outputs become 0, which
// leaves harmless numbers in a column that Prepare only marks as bad.
bool Bounded(const Held& held, double& value, double& bound) {
  if (held.fault != 0 || IsUndefined(held.value) || !(std::fabs(held.value) < kLarge)) {
    value = 0;
    bound = 0;
    return false;
  }
  value = static_cast<double>(held.value);
  // Both are within a factor of two of each other, so the difference is exact in extended.
  const Extended apart = std::fabs(held.value - static_cast<Extended>(value));
  // An exact conversion keeps a bound of exactly 0, since Grow would add kTiny. The kernels
  // recognise a base known to be 0 by that bound, and Prepare accepts an exponent only with it.
  bound = apart == 0 ? 0 : Grow(static_cast<double>(apart));
  return true;
}

}  // namespace filter

namespace {

using filter::Bounded;

// Must agree with the cases of RunFunction: its default copies the argument through, so an id
// admitted here without a case there would be evaluated as the identity.
bool Supported(const NamedFunction& function) {
  switch (function.id) {
    case FunctionId::Exp:
    case FunctionId::Ln:
    case FunctionId::Lg:
    case FunctionId::Sin:
    case FunctionId::Cos:
    case FunctionId::Tg:
    case FunctionId::Pig:
    case FunctionId::Dog:
    case FunctionId::Abs:
    case FunctionId::None:
      return true;
    case FunctionId::Root:
      return !function.root.zero;
    default:
      return false;
  }
}

// What the steps read rather than compute.
bool IsRead(const Node& node) {
  return node.kind == NodeKind::Held || node.kind == NodeKind::Variable;
}

}  // namespace

// The slot is assigned on first request, so a node read by several steps shares one slot and is
// recorded as a leaf once.
std::uint32_t SignFilter::SlotOf(const Program& program, std::uint32_t node) {
  if (slotOfNode_[node] >= 0) return static_cast<std::uint32_t>(slotOfNode_[node]);
  const std::uint32_t slot = slots_++;
  slotOfNode_[node] = static_cast<std::int32_t>(slot);
  const Node& n = program.nodes[node];
  if (n.kind == NodeKind::Held) leaves_.push_back({slot, n.source, n.entry, false, Variable::X});
  if (n.kind == NodeKind::Variable) leaves_.push_back({slot, n.source, 0, true, n.variable});
  return slot;
}

void SignFilter::Build(const Program& program) {
  usable_ = false;
  steps_.clear();
  inputs_.clear();
  leaves_.clear();
  slots_ = 0;
  if (program.nodes.empty()) return;
  // The nodes the root reaches without passing a held outcome, in the order of evaluation.
  std::vector<std::uint8_t> reached(program.nodes.size(), 0);
  reached[program.root] = 1;
  // One backward pass is enough only because operands come before the nodes that use them. The
  // forward loop below relies on the same order to compute inputs before their readers.
  for (std::size_t k = program.nodes.size(); k-- > 0;) {
    const Node& node = program.nodes[k];
    if (reached[k] == 0 || IsRead(node)) continue;
    for (std::uint32_t i = 0; i < node.count; ++i)
      reached[program.operands[node.first + i].node] = 1;
  }
  slotOfNode_.assign(program.nodes.size(), -1);
  for (std::uint32_t k = 0; k < program.nodes.size(); ++k) {
    const Node& node = program.nodes[k];
    if (reached[k] == 0 || IsRead(node)) continue;
    Step step;
    step.negate = node.negate;
    step.single = node.single;
    step.first = static_cast<std::uint32_t>(inputs_.size());
    step.count = node.count;
    switch (node.kind) {
      case NodeKind::Sum:
        step.kind = StepKind::Sum;
        break;
      case NodeKind::Product:
        step.kind = StepKind::Product;
        break;
      case NodeKind::Power: {
        step.kind = StepKind::Power;
        step.exponentNode = program.operands[node.first + 1].node;
        const Node& exponent = program.nodes[step.exponentNode];
        // The exponent must be constant over a section, because Prepare reads it once. It gets no
        // slot from this step: the count of 1 leaves just the base as input.
        if (exponent.kind != NodeKind::Held ||
            (exponent.source != HeldSource::Literal && exponent.source != HeldSource::Section))
          return;
        step.count = 1;
        break;
      }
      case NodeKind::Function:
        step.kind = StepKind::Function;
        step.function = program.functions[node.function];
        if (!Supported(step.function)) return;
        break;
      default:
        return;
    }
    // The kernels read the first input without checking the count.
    if (step.count == 0) return;
    for (std::uint32_t i = 0; i < step.count; ++i) {
      const Operand operand = program.operands[node.first + i];
      // The held start of a prefixed node is a Double already, and the total starts from it.
      const bool start = i == 0 && node.prefixed;
      // The start of a prefixed node takes the neutral mark, so it is neither negated nor divided
      // by, whatever mark the operand carries.
      const char mark = !start ? operand.mark : node.kind == NodeKind::Sum ? PlusMark : TimesMark;
      inputs_.push_back({SlotOf(program, operand.node), mark, operand.exact || start});
    }
    step.slot = SlotOf(program, k);
    steps_.push_back(step);
  }
  // A root that is itself held or a variable has no step; this call then makes its slot and leaf.
  rootSlot_ = SlotOf(program, program.root);
  // Which steps' values only the next step reads, as its first input.
  std::vector<std::uint32_t> readers(slots_, 0);
  // The root counts as read from outside, so its values are not fused away.
  ++readers[rootSlot_];
  for (const Input& input : inputs_) ++readers[input.slot];
  for (std::size_t k = 0; k + 1 < steps_.size(); ++k) {
    const Step& next = steps_[k + 1];
    // RunSteps may then write only the next step's slot and leave this one stale. A sum used
    // twice, as in s * s, has two readers and keeps its own slot.
    steps_[k].feedsNext = readers[steps_[k].slot] == 1 && next.count >= 1 &&
                          inputs_[next.first].slot == steps_[k].slot;
  }
  usable_ = true;
}

void SignFilter::Prepare(const Program& program, const Held* section, const Held* columns,
                         std::size_t stride, std::size_t count) {
  sectionUsable_ = false;
  if (!usable_) return;
  columns_ = count;
  values_.assign(static_cast<std::size_t>(slots_) * count, 0);
  bounds_.assign(static_cast<std::size_t>(slots_) * count, 0);
  columnBad_.assign(count, 0);
  bad_.resize(count);
  rowBounds_.assign(leaves_.size(), std::numeric_limits<double>::quiet_NaN());
  Frame frame;
  frame.section = section;
  // Filled in step order, one entry per power step, because RunSteps finds an exponent by counting
  // the powers it has passed.
  exponents_.clear();
  for (const Step& step : steps_) {
    if (step.kind != StepKind::Power) continue;
    const Node& node = program.nodes[step.exponentNode];
    const Held& held = HeldAt(program, node.source, node.entry, frame);
    double value = 0;
    double bound = 0;
    // An exponent beyond 2^20 would need more than this bound; its parity could fault.
    if (!Bounded(held, value, bound) || bound != 0 || !(std::fabs(value) <= 0x1p20)) return;
    // For example, -3 is whole and odd, as fmod(3, 2) is 1; 2.5 truncates to 2, so it is neither.
    const double whole = std::trunc(value);
    exponents_.push_back(
        {value, whole == value, whole == value && std::fmod(std::fabs(whole), 2.0) == 1.0});
  }
  for (const Leaf& leaf : leaves_) {
    double* const values = values_.data() + static_cast<std::size_t>(leaf.slot) * count;
    double* const bounds = bounds_.data() + static_cast<std::size_t>(leaf.slot) * count;
    // These change after Prepare: Row fills the row leaves, Point and Points the coordinates.
    if (leaf.coordinate || leaf.source == HeldSource::Row) continue;
    // A program of a compiled text reads no section.
    if (leaf.source == HeldSource::Section && section == nullptr) return;
    if (leaf.source == HeldSource::Column) {
      for (std::size_t i = 0; i < count; ++i) {
        // With a stride of 5, entry 2 of column 3 is columns[17]. A failure here costs one column,
        // while a failing literal or section outcome below gives up the section.
        if (!Bounded(columns[i * stride + leaf.entry], values[i], bounds[i])) columnBad_[i] = 1;
      }
      continue;
    }
    double value = 0;
    double bound = 0;
    if (!Bounded(HeldAt(program, leaf.source, leaf.entry, frame), value, bound)) return;
    // Filled once per section: steps write only to slots of computed nodes, so these values
    // survive from row to row.
    std::fill(values, values + count, value);
    std::fill(bounds, bounds + count, bound);
  }
  sectionUsable_ = true;
}

}  // namespace sections::compiled
