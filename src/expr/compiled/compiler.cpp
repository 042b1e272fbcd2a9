#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expr/compiled/program.h"
#include "expr/evaluator.h"
#include "expr/number.h"
#include "expr/precision.h"
#include "expr/rewriting.h"

namespace sections::compiled {

namespace {

// The longest text, and rewritten piece, that is compiled; longer ones go to the text evaluator.
constexpr std::size_t kMaxCompiledLength = kLongestEvaluatedText;

// Thrown while compiling a text that lies outside the accepted syntax (an empty piece,
// unbalanced parentheses, blanks, typed marks, ...). Such a text is left to the text evaluator,
// which decides it; handing it over whole is exact by construction.
struct NotMirrored {};

void Require(bool condition) {
  if (!condition) throw NotMirrored{};
}

bool AcceptedCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(' || c == ')';
}

bool IsLiteral(const Node& node) {
  return node.kind == NodeKind::Held && node.source == HeldSource::Literal;
}

// Builds the tree by cutting the text exactly where the text evaluator cuts it.
class Compiler {
 public:
  explicit Compiler(Program& program) : program_(program) {}

  std::uint32_t Expr(std::string text) {
    Require(!text.empty() && text.size() <= kMaxCompiledLength && !IsOutsideSyntax(text));
    MarkOperators(text);
    Require(text.size() <= kMaxCompiledLength);
    return FirstMark(PlusMark, text) != 0 ? Sum(std::move(text)) : Product(std::move(text));
  }

 private:
  std::uint32_t Sum(std::string text) {
    text[0] = text[0] == '+' ? PlusMark : MinusMark;
    std::vector<Operand> terms;
    ForEachPiece(text, PlusMark, [&](char mark, std::string_view term) {
      Require(!term.empty());
      terms.push_back({Product(std::string(term)), mark});
      return true;
    });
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
    ForEachPiece(text, TimesMark, [&](char mark, std::string_view factor) {
      Require(!factor.empty());
      factors.push_back({Factor(std::string(factor)), mark});
      return true;
    });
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
        node.variable = static_cast<Variable>(text[0] - 'x');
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
    node.function = static_cast<std::uint32_t>(program_.functions.size());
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
    return AddLiteral(held);
  }

  std::uint32_t AddLiteral(const Held& held) {
    Node node;
    node.kind = NodeKind::Held;
    node.source = HeldSource::Literal;
    node.entry = static_cast<std::uint32_t>(program_.literals.size());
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
        const Held& held = program_.literals[operand.entry];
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
    const std::uint32_t start = AddLiteral({total, 0});
    operands.erase(operands.begin(), operands.begin() + static_cast<long>(k));
    operands.insert(operands.begin(), {start, 0});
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

}  // namespace

bool Compile(const std::string& text, Program& program) {
  for (char c : text) {
    if (!AcceptedCharacter(c)) return false;
  }
  try {
    program.root = Compiler(program).Expr(text);
    return true;
  } catch (const NotMirrored&) {
    program = Program{};
    return false;
  }
}

}  // namespace sections::compiled
