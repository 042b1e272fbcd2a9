#pragma once

// The equation checker: judges a typed equation against exactly the syntax the evaluator reads
// (expr/evaluator.h), and gives the evaluable form of an accepted one. The window and the
// command line share it.
//
// An equation is one expression, or two joined by a single '=' outside all parentheses. Blanks
// (space, tab, line breaks) are removed before the text is read, except where they would join
// two characters of one number or name ("1 2", "s in"), which is refused. Everything the
// evaluator would read some other way than the syntax says is refused: the characters it takes
// for its own operator marks ('!', ':', '%', '?'), names it does not hold or that stand without
// parentheses, a variable or number run into further letters ("xy", "2x"), a lower-case 'e'
// before an exponent's sign ("2e-3" is read as 2e minus 3), a sign after an operator, empty
// pieces, unbalanced parentheses, numbers beyond Double's range, roots of index 0 and texts whose
// evaluation would exceed kLongestEvaluatedText characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "expr/evaluator.h"

namespace sections {

enum class EquationFault : std::uint8_t {
  None,
  Empty,                   // nothing but blanks
  OutsideCharacter,        // a character outside the syntax
  BlankInsideWord,         // a blank between two characters of one number or name
  UnknownName,             // a name the function table does not hold (or a stray letter)
  NameWithoutArgument,     // a function name without its parenthesised argument
  VariableFollowedBy,      // "xy", "x2": a variable is one letter
  NumberFollowedBy,        // "2x": a number run into letters
  MissingOperator,         // ")(", "x(", "2(", ")x": two operands without an operator
  MalformedNumber,         // "1.2.3", "5.", ".", "2E"
  LowerCaseExponent,       // "2e-3" is read as 2 minus 3: a signed exponent needs E
  NumberOutOfRange,        // "1E400": beyond Double's range
  RootIndexZero,           // "r0(x)", "r(x)": a root needs an index of at least 1
  UnclosedParenthesis,     // a '(' without its ')'
  UnopenedParenthesis,     // a ')' without its '('
  EmptyParentheses,        // "()", "sin()"
  TwoOperators,            // "x*/y"
  OperatorAtStart,         // "*x", "(/x)": nothing before a binary operator
  OperatorAtEnd,           // "x*", "(x+)", "-": nothing after an operator
  MisplacedSign,           // "x*-y", "x^-2", "--x": a sign where the syntax allows none
  MoreThanOneEqualSign,    // "x=y=z"
  EqualSignInParentheses,  // "(x=y)"
  EmptySide,               // "=x", "x="
  NoVariable,              // none of x, y, z
  TooLong,                 // beyond kLongestEvaluatedText once rewritten
};

struct EquationCheck {
  EquationFault fault = EquationFault::None;
  // Where the fault lies in the typed text: the characters (code points) before it, and the
  // same place in bytes of the UTF-8 text.
  std::size_t column = 0;
  std::size_t offset = 0;
  std::string subject;     // the piece at fault as it stands in the text, without blanks
  std::string suggestion;  // what to write instead, or empty
  // An accepted equation: as shown (the typed text without blanks) and its evaluable form F,
  // zero on the surface: the left side followed by each top-level term of the right side with
  // its sign flipped; a right side that is a single number 0 is dropped; a text without '=' is
  // F itself. "2*z=x^2-y^2" gives "2*z-x^2+y^2".
  std::string shown;
  std::string evaluable;

  bool Accepted() const { return fault == EquationFault::None; }
};

// Checks text, UTF-8. Never throws for any text.
EquationCheck CheckEquation(std::string_view text);

enum class MessageLanguage : std::uint8_t { Russian, English };

// The refusal of check in language, UTF-8, one sentence that names the piece at fault and,
// where there is one, what to write instead. Empty for an accepted check.
std::string EquationMessage(const EquationCheck& check, MessageLanguage language);

}  // namespace sections
