/*
 * Turns a compiled program into text by recursive descent from its root: PrintNode names a node,
 * PrintOperands goes back into PrintNode for each operand, and held and variable nodes end the
 * recursion. Both public Print methods fall back to the source text when there is no program to
 * walk.
 */
#include <sstream>

#include "expr/compiled/plane.h"
#include "expr/rewriting.h"

namespace sections {

namespace compiled {

namespace {

void PrintNode(std::ostream& out, const Program& program, std::uint32_t index);

void PrintOperands(std::ostream& out, const Program& program, const Node& node) {
  out << '(';
  for (std::uint32_t k = 0; k < node.count; ++k) {
    const Operand& operand = program.operands[node.first + k];
    if (k > 0) out << ", ";
    switch (operand.mark) {
      case PlusMark:
        out << "+ ";
        break;
      case MinusMark:
        out << "- ";
        break;
      case TimesMark:
        out << "* ";
        break;
      case DivideMark:
        out << "/ ";
        break;
      // An operand with none of the four marks prints bare, as in "power(y, 2)".
      default:
        break;
    }
    PrintNode(out, program, operand.node);
  }
  out << ')';
}

// Literals live in the program, so their outcome can be shown; the other sources are caches
// outside it, so only the entry is printed, such as "column[3]".
void PrintHeld(std::ostream& out, const Program& program, const Node& node) {
  switch (node.source) {
    case HeldSource::Literal: {
      const Held& held = program.literals[node.entry];
      if (held.fault != 0) {
        // fault counts from 1, 0 meaning none, so fault 1 reads faults[0].
        out << "fault(" << program.faults[held.fault - 1].message << ')';
      } else {
        out << static_cast<double>(held.value);
      }
      return;
    }
    case HeldSource::Section:
      out << "section";
      break;
    case HeldSource::Column:
      out << "column";
      break;
    case HeldSource::Row:
      out << "row";
      break;
  }
  out << '[' << node.entry << ']';
}

void PrintNode(std::ostream& out, const Program& program, std::uint32_t index) {
  const Node& node = program.nodes[index];
  switch (node.kind) {
    case NodeKind::Held:
      PrintHeld(out, program, node);
      return;
    case NodeKind::Variable:
      // Relies on the variables being numbered consecutively from x at 0: 1 gives 'y'.
      out << static_cast<char>('x' + static_cast<int>(node.variable));
      return;
    case NodeKind::Sum:
      out << "sum";
      break;
    case NodeKind::Product:
      out << (node.negate ? "-product" : "product");
      break;
    case NodeKind::Power:
      out << "power";
      break;
    case NodeKind::Function: {
      const std::string_view name = FunctionName(program.functions[node.function].id);
      out << (name.empty() ? "none" : name);
      break;
    }
  }
  PrintOperands(out, program, node);
}

}  // namespace

std::string PrintProgram(const Program& program) {
  std::ostringstream out;
  // 17 significant digits tell any two Doubles apart; 0.1 prints as 0.10000000000000001.
  out.precision(17);
  PrintNode(out, program, program.root);
  return out.str();
}

}  // namespace compiled

std::string CompiledExpr::Print() const {
  return program_ ? compiled::PrintProgram(*program_) : text_;
}

std::string PlaneEvaluator::Print() const {
  const compiled::Program& program = plane_->Specialised();
  // An empty program still has root 0, which PrintNode would read out of bounds.
  return program.nodes.empty() ? plane_->Text() : compiled::PrintProgram(program);
}

}  // namespace sections
