#pragma once

// The text rewriting on which evaluation rests: top-level operators become marks (ordinary
// characters of the text), and the text is cut at the marks. Texts are single-byte; positions
// count from 1 and 0 means "none". Positions are std::size_t, so texts of any length work.

#include <cstddef>
#include <string>
#include <string_view>

namespace sections {

using TextPosition = std::size_t;
inline constexpr TextPosition kNoPosition = 0;

inline constexpr char TimesMark = '!';   // '*'; pairs with DivideMark
inline constexpr char DivideMark = ':';  // '/'; pairs with TimesMark
inline constexpr char PlusMark = '%';    // '+'; pairs with MinusMark
inline constexpr char MinusMark = '=';   // '-'; pairs with PlusMark
inline constexpr char PowerMark = '?';   // '^'; no partner

// In place: puts '+' in front unless the text begins with '+' or '-', then replaces every
// operator outside all parentheses (from the second character on) by its mark, except a '+' or
// '-' right after an upper-case 'E' (a number's exponent sign). A surplus ')' makes the depth
// negative and stops the marking until the depth is back at 0. An empty text becomes "+".
void MarkOperators(std::string& text);

// The 1-based position of the first occurrence of mark or of its partner (DivideMark for
// TimesMark, MinusMark for PlusMark, and back), kNoPosition when neither occurs. For PowerMark
// or any other character: its own first position.
TextPosition FirstMark(char mark, std::string_view text);

// Cuts text, which begins with a mark of the pair of `mark`, at the marks of that pair and calls
// visit(mark before the piece, piece) for each piece from left to right while visit returns
// true; returns false when visit stopped it. This is the one place where a sum or a product is
// cut into its pieces: the compiled form is exact because it cuts where the evaluator cuts.
template <typename Visit>
bool ForEachPiece(std::string_view text, char mark, Visit visit) {
  for (;;) {
    const char operation = text.front();
    text.remove_prefix(1);
    const TextPosition next = FirstMark(mark, text);
    if (!visit(operation, next == kNoPosition ? text : text.substr(0, next - 1))) return false;
    if (next == kNoPosition) return true;
    // What is left begins with the mark before its first piece.
    text.remove_prefix(next - 1);
  }
}

// In place: for a chain "a?b?c" makes "a?(b^(c))": '(' after the first PowerMark, every later
// PowerMark turned back into '^' and followed by '(', a ')' appended for each. Everything before
// the first PowerMark is the base, everything after it one group. No PowerMark: no change.
void GroupPowers(std::string& text);

}  // namespace sections
