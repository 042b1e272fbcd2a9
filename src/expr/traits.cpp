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

// The sign a node's value is known to have wherever it is defined, faults aside, as evaluated.
// Positive: > 0, also when rounded to Double (as a term, a divisor or a base is). Nonnegative:
// >= 0, -0 included; anything that can underflow to 0 is no more than that.
enum class Sign : std::uint8_t { Unknown, Nonnegative, Positive };

bool AtLeast(Sign sign, Sign least) {
  return static_cast<int>(sign) >= static_cast<int>(least);
}

Sign LiteralSign(Extended value) {
  if (value > 0 && static_cast<double>(value) > 0) return Sign::Positive;
  return value >= 0 ? Sign::Nonnegative : Sign::Unknown;
}

// The sign of a node from those of its operands.
Sign SignOf(const Program& program, std::uint32_t index, const std::vector<Sign>& signs) {
  const Node& node = program.nodes[index];
  const Operand* operands = program.operands.data() + node.first;
  switch (node.kind) {
    case NodeKind::Held: {
      const Node* literal = LiteralNode(program, index);
      return literal ? LiteralSign(program.literals[literal->entry].value) : Sign::Unknown;
    }
    case NodeKind::Variable:
      return Sign::Unknown;
    case NodeKind::Sum: {
      // Terms rounded to Double and added: nonnegative terms give a nonnegative sum, and with a
      // positive one the exact sum is at least that Double, so it rounds to no less. A held
      // start (mark 0) is added as it is; a subtracted term breaks the sign.
      Sign sum = Sign::Nonnegative;
      for (std::uint32_t k = 0; k < node.count; ++k) {
        const Sign term = signs[operands[k].node];
        if (operands[k].mark == MinusMark || term == Sign::Unknown) return Sign::Unknown;
        if (term == Sign::Positive) sum = Sign::Positive;
      }
      return sum;
    }
    case NodeKind::Product:
      // Products and quotients of positives can underflow to 0: nonnegative at most.
      if (node.negate || node.single) return Sign::Unknown;
      for (std::uint32_t k = 0; k < node.count; ++k) {
        const Sign factor = signs[operands[k].node];
        const Sign least = operands[k].mark == DivideMark ? Sign::Positive : Sign::Nonnegative;
        if (!AtLeast(factor, least)) return Sign::Unknown;
      }
      return Sign::Nonnegative;
    case NodeKind::Power: {
      // A base >= 0 gives +0 or the power of a positive; an even whole exponent the power of the
      // magnitude (or 1 for the exponent 0).
      if (AtLeast(signs[operands[0].node], Sign::Nonnegative)) return Sign::Nonnegative;
      const Extended exponent = LiteralValue(program, operands[1].node);
      const bool even = std::trunc(exponent) == exponent && std::fmod(exponent, 2) == 0;
      return even ? Sign::Nonnegative : Sign::Unknown;
    }
    case NodeKind::Function: {
      const NamedFunction& function = program.functions[node.function];
      const Sign argument = signs[operands[0].node];
      switch (function.id) {
        case FunctionId::Ch:
          // The Double nearest (e^v + e^-v) / 2, at least 1/2.
          return Sign::Positive;
        case FunctionId::Exp:
          return Sign::Nonnegative;
        case FunctionId::Abs:
          return argument == Sign::Positive ? Sign::Positive : Sign::Nonnegative;
        case FunctionId::None:
          return argument;
        case FunctionId::Root:
          // The argument rounded to Double: +0 for 0, the power 1/n of a positive.
          return !function.root.zero && argument != Sign::Unknown ? Sign::Nonnegative
                                                                  : Sign::Unknown;
        default:
          return Sign::Unknown;
      }
    }
  }
  return Sign::Unknown;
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
  std::vector<Sign> signs(n, Sign::Unknown);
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
        // A divisor that depends on coordinates must be kept off 0.
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const std::uint32_t divisor = operands[k].node;
          if (operands[k].mark == DivideMark && depends[divisor] != 0 &&
              signs[divisor] != Sign::Positive)
            ok = false;
        }
        break;
      case NodeKind::Power: {
        const Extended base = LiteralValue(program, operands[0].node);
        const Extended exponent = LiteralValue(program, operands[1].node);
        const bool wholeExponent = exponent > 0 && std::trunc(exponent) == exponent;
        // A positive base takes the power of a positive for every exponent (1 for 0).
        ok = ok && (wholeExponent || base > 0 || signs[operands[0].node] == Sign::Positive);
        break;
      }
      case NodeKind::Function: {
        const NamedFunction& function = program.functions[node.function];
        const Sign argument = signs[operands[0].node];
        // ln and lg of a positive value; any root but n = 0 of a value >= 0 (+0 for -0).
        const bool log = function.id == FunctionId::Ln || function.id == FunctionId::Lg;
        const bool root = function.id == FunctionId::Root && !function.root.zero;
        ok = ok && (ContinuousFunction(function) || (log && argument == Sign::Positive) ||
                    (root && argument != Sign::Unknown));
        break;
      }
    }
    signs[i] = SignOf(program, static_cast<std::uint32_t>(i), signs);
    depends[i] = mask;
    // Whatever depends on no coordinate is one value everywhere.
    continuous[i] = ok || mask == 0;
  }
  traits.Continuous = continuous[program.root];
  traits.Nonnegative = AtLeast(signs[program.root], Sign::Nonnegative);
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

bool FaultFreeWithin(const CompiledExpr& expr, double reach) {
  if (!expr.IsCompiled() || !TraitsOf(expr).Continuous) return false;
  const Program& program = *expr.program_;
  // Bounds on the magnitude of every node's value (infinity where none is shown), with every
  // partial sum and product under them: at least 1 for the factors, so that no partial product
  // exceeds the whole. Computed in extended and kept far below the fault's threshold, so that
  // their own rounding does not matter. And whether the value is 0 or at least 2^-1074 in
  // magnitude, so that as a power's base it does not round to a Double 0 (a fault): Doubles are,
  // and what the functions make of them.
  constexpr Extended kShown = 0x1p1000L;
  constexpr Extended kSmallest = 0x1p-1000L;
  const Extended none = HUGE_VALL;
  std::vector<Extended> bound(program.nodes.size(), none);
  std::vector<bool> awayFromZero(program.nodes.size(), true);
  for (std::size_t i = 0; i < program.nodes.size(); ++i) {
    const Node& node = program.nodes[i];
    const Operand* operands = program.operands.data() + node.first;
    Extended b = none;
    bool away = true;
    switch (node.kind) {
      case NodeKind::Held: {
        const Extended value = LiteralValue(program, static_cast<std::uint32_t>(i));
        if (value == value) b = std::fabs(value);
        away = b == 0 || b >= kSmallest;
        break;
      }
      case NodeKind::Variable:
        b = reach;
        break;
      case NodeKind::Sum:
        b = 0;
        for (std::uint32_t k = 0; k < node.count; ++k) b += bound[operands[k].node];
        break;
      case NodeKind::Product:
        b = 1;
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const std::uint32_t factor = operands[k].node;
          if (operands[k].mark == DivideMark) {
            // A number as the divisor, rounded to a Double that is not 0.
            const Extended divisor = std::fabs(LiteralValue(program, factor));
            b = divisor >= kSmallest ? b / std::min<Extended>(divisor, 1) : none;
          } else {
            b *= std::max<Extended>(bound[factor], 1);
          }
        }
        break;
      case NodeKind::Power: {
        const Extended exponent = LiteralValue(program, operands[1].node);
        if (exponent >= 1 && exponent <= 64 && std::trunc(exponent) == exponent &&
            awayFromZero[operands[0].node])
          b = std::pow(std::max<Extended>(bound[operands[0].node], 1), exponent);
        break;
      }
      case NodeKind::Function: {
        const Extended argument = bound[operands[0].node];
        away = awayFromZero[operands[0].node];
        switch (program.functions[node.function].id) {
          case FunctionId::Sin:
          case FunctionId::Cos:
            b = 1;
            break;
          case FunctionId::Pig:
          case FunctionId::Dog:
            b = 2;
            break;
          case FunctionId::Abs:
          case FunctionId::None:
            b = argument;
            break;
          case FunctionId::Root:
            // The root with n = 0 divides by zero (a text of numbers alone may hold one).
            if (!program.functions[node.function].root.zero) b = std::max<Extended>(argument, 1);
            break;
          case FunctionId::Exp:
          case FunctionId::Sh:
          case FunctionId::Ch:
            // e^v and e^-v stay between 2^-1010 and 2^1010.
            if (argument <= 700) b = std::exp(argument);
            away = true;
            break;
          case FunctionId::Th:
            // The quotient of the two above.
            if (argument <= 700) b = 1;
            away = true;
            break;
          default:
            break;
        }
        break;
      }
    }
    if (!(b < kShown)) return false;
    bound[i] = b;
    awayFromZero[i] = away;
  }
  return true;
}

}  // namespace sections
