#pragma once

// The evaluator's own cutting of a text, walked to find what it would read outside the syntax;
// the judge of the equation checker in its tests and in the fuzz target.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/evaluator.h"
#include "expr/functions.h"
#include "expr/number.h"
#include "expr/rewriting.h"

namespace sections {

// Walks text as the evaluator cuts it, with the same rewriting routines, and gives the first
// piece that the evaluator would read by one of its rules for texts outside the syntax: an empty
// piece, blanks or unbalanced parentheses, a factor without '(' that is neither one variable
// letter nor a whole number (or one beyond Double's range), a call of a name the table does not
// hold, a root of index 0, or a call whose factor does not end with its ')'.
class SyntaxAudit {
 public:
  std::optional<std::string> Expression(const std::string& text) {
    if (text.empty()) return "an empty text";
    if (IsOutsideSyntax(text)) return "blanks or unbalanced parentheses in " + text;
    std::string marked = text;
    MarkOperators(marked);
    if (FirstMark(PlusMark, marked) == kNoPosition) return Product(marked);
    marked[0] = marked[0] == '-' ? MinusMark : PlusMark;
    for (const std::string& term : Pieces(marked, PlusMark)) {
      if (auto outside = Product(term)) return outside;
    }
    return std::nullopt;
  }

  bool sawVariable = false;

 private:
  // The pieces of text, which begins with a mark of mark's pair, cut where the evaluator cuts.
  static std::vector<std::string> Pieces(std::string_view text, char mark) {
    std::vector<std::string> pieces;
    ForEachPiece(text, mark, [&](char, std::string_view piece) {
      pieces.emplace_back(piece);
      return true;
    });
    return pieces;
  }

  std::optional<std::string> Product(std::string text) {
    if (text.empty()) return "an empty term";
    if (text[0] == '+' || text[0] == '-') text.erase(0, 1);
    if (FirstMark(TimesMark, text) == kNoPosition) return Factor(text);
    for (const std::string& factor : Pieces(TimesMark + text, TimesMark)) {
      if (auto outside = Factor(factor)) return outside;
    }
    return std::nullopt;
  }

  std::optional<std::string> Factor(std::string text) {
    if (text.empty()) return "an empty factor";
    if (text.find(PowerMark) != std::string::npos) {
      GroupPowers(text);
      const std::size_t p = text.find(PowerMark);
      if (auto base = Factor(text.substr(0, p))) return base;
      return Factor(text.substr(p + 1));
    }
    const std::size_t open = text.find('(');
    if (open == std::string::npos) {
      if (text == "x" || text == "y" || text == "z") {
        sawVariable = true;
        return std::nullopt;
      }
      if (text[0] == 'x' || text[0] == 'y' || text[0] == 'z' || ScanNumber(text) != text.size())
        return "the factor " + text;
      try {
        ConvertNumber(text);
      } catch (const ArithmeticError&) {
        return "the number " + text + " beyond Double's range";
      }
      return std::nullopt;
    }
    if (text.back() != ')') return "the call " + text;
    const std::string name = text.substr(0, open);
    if (!name.empty()) {
      const NamedFunction function = LookUpFunction(name);
      if (function.id == FunctionId::None) return "the name " + name;
      if (function.id == FunctionId::Root && function.root.zero) return "the root " + name;
    }
    return Expression(text.substr(open + 1, text.size() - open - 2));
  }
};

// The length of text as the evaluator rewrites it: the sign put in front, the parentheses of
// every chain of powers.
inline std::size_t RewrittenLength(const std::string& text) {
  return 1 + text.size() + 2 * static_cast<std::size_t>(std::ranges::count(text, '^'));
}

}  // namespace sections
