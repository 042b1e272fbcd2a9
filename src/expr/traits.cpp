#include "expr/traits.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "expr/compiled/program.h"
#include "expr/rewriting.h"

namespace sections {

namespace {

using compiled::HeldSource;
using compiled::Node;
using compiled::NodeKind;
using compiled::Operand;
using compiled::Program;

const Node* LiteralNode(const Program& program, std::uint32_t index) {
  const Node& node = program.nodes[index];
  if (node.kind != NodeKind::Held || node.source != HeldSource::Literal) return nullptr;
  return program.literals[node.entry].fault == 0 ? &node : nullptr;
}

// The number of a literal operand without a fault, or NaN.
Extended LiteralValue(const Program& program, std::uint32_t index) {
  const Node* node = LiteralNode(program, index);
  return node ? program.literals[node->entry].value : std::nan("");
}

bool ContinuousFunction(const NamedFunction& function) {
  switch (function.id) {
    case FunctionId::Exp:
    case FunctionId::Sin:
    case FunctionId::Cos:
    case FunctionId::Pig:
    case FunctionId::Dog:
    case FunctionId::Sh:
    case FunctionId::Ch:
    case FunctionId::Th:
    case FunctionId::Abs:
    case FunctionId::None:
      return true;
    case FunctionId::Root:
      return !function.root.zero && function.root.odd;
    case FunctionId::Ln:
    case FunctionId::Lg:
    case FunctionId::Tg:
    case FunctionId::Boy:
    case FunctionId::Cat:
      break;
  }
  return false;
}

std::uint8_t Bit(Variable variable) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(variable));
}

// v, -v, or a product of v with numbers other than 0, v not divided by.
bool LinearIn(const Program& program, std::uint32_t index, Variable v) {
  const Node& node = program.nodes[index];
  if (node.kind == NodeKind::Variable) return node.variable == v;
  if (node.kind != NodeKind::Product) return false;
  int variables = 0;
  for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
    const Operand& operand = program.operands[k];
    const Node& factor = program.nodes[operand.node];
    if (factor.kind == NodeKind::Variable && factor.variable == v && operand.mark != DivideMark) {
      ++variables;
      continue;
    }
    const Extended c = LiteralValue(program, operand.node);
    if (!(c != 0 && std::isfinite(c))) return false;
  }
  return variables == 1;
}

}  // namespace

ExprTraits TraitsOf(const CompiledExpr& expr) {
  ExprTraits traits;
  if (!expr.IsCompiled()) return traits;
  const Program& program = *expr.program_;
  const std::size_t n = program.nodes.size();
  std::vector<std::uint8_t> depends(n, 0);
  std::vector<bool> continuous(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const Node& node = program.nodes[i];
    const Operand* operands = program.operands.data() + node.first;
    bool ok = true;
    std::uint8_t mask = node.kind == NodeKind::Variable ? Bit(node.variable) : 0;
    for (std::uint32_t k = 0; k < node.count; ++k) {
      mask |= depends[operands[k].node];
      ok = ok && continuous[operands[k].node];
    }
    switch (node.kind) {
      case NodeKind::Held:
      case NodeKind::Variable:
      case NodeKind::Sum:
        break;
      case NodeKind::Product:
        for (std::uint32_t k = 0; k < node.count; ++k) {
          if (operands[k].mark == DivideMark && depends[operands[k].node] != 0) ok = false;
        }
        break;
      case NodeKind::Power: {
        const Extended base = LiteralValue(program, operands[0].node);
        const Extended exponent = LiteralValue(program, operands[1].node);
        const bool wholeExponent = exponent > 0 && std::trunc(exponent) == exponent;
        ok = ok && (wholeExponent || base > 0);
        break;
      }
      case NodeKind::Function:
        ok = ok && ContinuousFunction(program.functions[node.function]);
        break;
    }
    depends[i] = mask;
    // Whatever depends on no coordinate is one value everywhere.
    continuous[i] = ok || mask == 0;
  }
  traits.Continuous = continuous[program.root];
  for (std::size_t i = 0; i < 3; ++i)
    traits.Reads[i] = (depends[program.root] & Bit(static_cast<Variable>(i))) != 0;

  const Node& root = program.nodes[program.root];
  for (std::size_t i = 0; i < 3; ++i) {
    const Variable v = static_cast<Variable>(i);
    if (root.kind != NodeKind::Sum) {
      traits.Monotone[i] = LinearIn(program, program.root, v);
      continue;
    }
    int linear = 0;
    bool others = false;
    for (std::uint32_t k = root.first; k < root.first + root.count; ++k) {
      const std::uint32_t term = program.operands[k].node;
      if (LinearIn(program, term, v)) {
        ++linear;
      } else if ((depends[term] & Bit(v)) != 0) {
        others = true;
      }
    }
    traits.Monotone[i] = linear == 1 && !others;
  }
  return traits;
}

}  // namespace sections
