/*
 * Turns top-level operators into marks, finds marks and nests chained powers, editing the text in
 * place. MarkOperators has to come first, since FirstMark and GroupPowers look only for marks and
 * do not track parentheses.
 */
#include "expr/rewriting.h"

namespace sections {

namespace {

char MarkOf(char c) {
  switch (c) {
    case '*':
      return TimesMark;
    case '/':
      return DivideMark;
    case '^':
      return PowerMark;
    case '+':
      return PlusMark;
    case '-':
      return MinusMark;
    default:
      return c;
  }
}

// A character without a partner comes back unchanged, so both searches in FirstMark then find the
// same position.
char PartnerOf(char mark) {
  switch (mark) {
    case PlusMark:
      return MinusMark;
    case MinusMark:
      return PlusMark;
    case TimesMark:
      return DivideMark;
    case DivideMark:
      return TimesMark;
    default:
      return mark;
  }
}

}  // namespace

void MarkOperators(std::string& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) text.insert(text.begin(), '+');
  long long depth = 0;
  // Index i is the 0-based form of positions 2 .. length.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (depth == 0) {
      // The loop starts at 1, so text[i - 1] exists and the leading sign stays unmarked:
      // "2*(x+1)-3" becomes "+2!(x+1)=3".
      const bool exponent_sign = (text[i] == '+' || text[i] == '-') && text[i - 1] == 'E';
      if (!exponent_sign) text[i] = MarkOf(text[i]);
    }
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
  }
}

TextPosition FirstMark(char mark, std::string_view text) {
  const std::size_t a = text.find(mark);
  const std::size_t b = text.find(PartnerOf(mark));
  const std::size_t first = a < b ? a : b;  // npos is the largest size_t
  return first == std::string_view::npos ? kNoPosition : first + 1;
}

void GroupPowers(std::string& text) {
  const std::size_t p = text.find(PowerMark);
  if (p == std::string::npos) return;
  text.insert(p + 1, 1, '(');
  text.push_back(')');
  // The last character (always an appended ')') is never inspected.
  for (std::size_t i = p + 1; i + 1 < text.size(); ++i) {
    if (text[i] == PowerMark) {
      // A mark left inside the new parentheses would still be found by FirstMark, which ignores
      // depth. Nesting groups from the right: "2?3?2" becomes "2?(3^(2))", 2 to the 9th.
      text[i] = '^';
      text.insert(i + 1, 1, '(');
      text.push_back(')');
    }
  }
}

}  // namespace sections
