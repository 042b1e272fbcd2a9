#include "expr/checker.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "expr/eval_types.h"
#include "expr/functions.h"
#include "expr/number.h"

namespace sections {

namespace {

// Texts longer than this (without blanks) are refused before they are read: far beyond what
// the evaluator takes, and it keeps the reading's recursion shallow.
constexpr std::size_t kLongestRead = 4096;

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAlphanumeric(char c) {
  return IsDigit(c) || IsLetter(c);
}
// A character of a number or a name: a blank between two of them would join them.
bool IsWordCharacter(char c) {
  return IsAlphanumeric(c) || c == '.';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}
bool IsOperator(char c) {
  return IsSign(c) || c == '*' || c == '/' || c == '^';
}
bool IsVariable(std::string_view word) {
  return word == "x" || word == "y" || word == "z";
}

// What a character outside the syntax is most likely meant as.
std::string_view ReplacementFor(char32_t c) {
  switch (c) {
    case U',':
      return ".";
    case U':':
    case U'\u00F7':  // division sign
      return "/";
    case U'\u00D7':  // multiplication sign
    case U'\u00B7':  // middle dot
    case U'\u22C5':  // dot operator
      return "*";
    case U'\u2212':  // minus sign
    case U'\u2013':  // en dash
      return "-";
    case U'\u00B2':
      return "^2";
    case U'\u00B3':
      return "^3";
    case U'[':
    case U'{':
      return "(";
    case U']':
    case U'}':
      return ")";
    case U'\u0445':  // Cyrillic х
    case U'\u0425':
      return "x";
    case U'\u0443':  // Cyrillic у
    case U'\u0423':
      return "y";
    case U'\u0437':  // Cyrillic з
    case U'\u0417':
      return "z";
    default:
      return {};
  }
}

// Names of other notations, with the name of this one.
std::string_view NameFor(std::string_view name) {
  struct Alias {
    std::string_view other, ours;
  };
  static constexpr Alias kAliases[] = {
      {"tan", "tg"},
      {"sinh", "sh"},
      {"cosh", "ch"},
      {"tanh", "th"},
      {"sqrt", "r2"},
      {"cbrt", "r3"},
      {"arctan", "arctg"},
      {"atan", "arctg"},
      {"asin", "arcsin"},
      {"acos", "arccos"},
      {"arccot", "arcctg"},
      {"log", "lg"},
      {"pi", "3.14159265358979"},
      {"e", "2.71828182845905"},
  };
  for (const Alias& alias : kAliases) {
    if (alias.other == name) return alias.ours;
  }
  return {};
}

bool IsFixedFunctionName(std::string_view word) {
  return std::ranges::any_of(FixedFunctionNames(),
                             [&](const FixedFunctionName& entry) { return entry.name == word; });
}

// The root family: 'r' and a decimal index.
bool IsRootName(std::string_view word) {
  return word.size() > 1 && word.front() == 'r' &&
         std::ranges::all_of(word.substr(1), [](char c) { return IsDigit(c); });
}

bool IsFunctionName(std::string_view word) {
  return IsFixedFunctionName(word) || IsRootName(word);
}

// One character of the typed text: a code point, or a byte that is no part of valid UTF-8.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 1;  // bytes
  bool valid = true;
};

Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {lead, 1, false};
  }
  if (at + length > text.size()) return {lead, 1, false};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1, false};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {lead, 1, false};
  return {code, length, true};
}

// Where a character of the text without blanks stood in the typed text.
struct Place {
  std::size_t column = 0;
  std::size_t offset = 0;
};

class Checker {
 public:
  explicit Checker(std::string_view typed) : typed_(typed) {}

  EquationCheck Run() {
    if (!RemoveBlanks() || !CheckLength(Cost(text_), kLongestRead) || !CheckParentheses() ||
        !CheckEqualSigns()) {
      return result_;
    }
    const std::size_t equal = text_.find('=');
    const std::size_t end = text_.size();
    std::vector<std::size_t> rightSigns;
    if (equal == std::string::npos) {
      if (!ReadSide(0, end, nullptr)) return result_;
    } else if (!ReadSide(0, equal, nullptr) || !ReadSide(equal + 1, end, &rightSigns)) {
      return result_;
    }
    if (!sawVariable_) {
      Fail(EquationFault::NoVariable, 0);
      return result_;
    }
    std::string evaluable = equal == std::string::npos
                                ? text_
                                : MovedAcross(text_.substr(0, equal), equal + 1, rightSigns);
    if (!CheckLength(Cost(evaluable), kLongestEvaluatedText)) return result_;
    result_.shown = text_;
    result_.evaluable = std::move(evaluable);
    return result_;
  }

 private:
  // Records the first fault, at index i of the text without blanks (its end when i is the
  // length). Returns false, so that a reading step can end with it.
  bool Fail(EquationFault fault, std::size_t i, std::string subject = {},
            std::string suggestion = {}) {
    const Place place = i < places_.size() ? places_[i] : end_;
    result_.fault = fault;
    result_.column = place.column;
    result_.offset = place.offset;
    result_.subject = std::move(subject);
    result_.suggestion = std::move(suggestion);
    return false;
  }

  // Fills text_ with the typed characters but blanks, refusing characters outside the syntax.
  bool RemoveBlanks() {
    std::size_t column = 0;
    std::optional<Place> blank;  // the first of the blanks since the last character kept
    for (std::size_t at = 0; at < typed_.size(); ++column) {
      const Decoded decoded = DecodeAt(typed_, at);
      const Place place{column, at};
      const std::string_view piece = typed_.substr(at, decoded.length);
      at += decoded.length;
      if (decoded.valid && IsBlank(decoded.code)) {
        if (!blank) blank = place;
        continue;
      }
      const char c = static_cast<char>(decoded.code);
      const bool inSyntax =
          decoded.valid && decoded.code < 0x80 &&
          (IsWordCharacter(c) || IsOperator(c) || c == '(' || c == ')' || c == '=');
      if (!inSyntax) {
        places_.push_back(place);
        // A byte that is no UTF-8 is named by the replacement character.
        return Fail(EquationFault::OutsideCharacter, places_.size() - 1,
                    decoded.valid ? std::string(piece) : std::string("\uFFFD"),
                    decoded.valid ? std::string(ReplacementFor(decoded.code)) : std::string());
      }
      if (blank && !text_.empty() && IsWordCharacter(text_.back()) && IsWordCharacter(c)) {
        // The two words the blank would join, as typed.
        std::size_t from = text_.size();
        while (from > 0 && IsWordCharacter(text_[from - 1])) --from;
        std::size_t to = place.offset;
        while (to < typed_.size() && IsWordCharacter(typed_[to])) ++to;
        const std::string joined(typed_.substr(places_[from].offset, to - places_[from].offset));
        places_.push_back(*blank);
        return Fail(EquationFault::BlankInsideWord, places_.size() - 1, joined);
      }
      blank.reset();
      text_ += c;
      places_.push_back(place);
      end_ = {column + 1, at};
    }
    if (text_.empty()) return Fail(EquationFault::Empty, 0);
    return true;
  }

  // The characters the evaluator holds for a text: its own, the sign put in front and two for
  // every '^'.
  static std::size_t Cost(std::string_view text) {
    return 1 + text.size() + 2 * static_cast<std::size_t>(std::ranges::count(text, '^'));
  }

  // Refuses a text that costs more than limit, at the character of the text where the running
  // cost passes kLongestEvaluatedText.
  bool CheckLength(std::size_t cost, std::size_t limit) {
    if (cost <= limit) return true;
    std::size_t running = 1;
    std::size_t i = 0;
    while (i < text_.size() && (running += text_[i] == '^' ? 3 : 1) <= kLongestEvaluatedText) ++i;
    return Fail(EquationFault::TooLong, i);
  }

  bool CheckParentheses() {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '(') open.push_back(i);
      if (text_[i] != ')') continue;
      if (open.empty()) return Fail(EquationFault::UnopenedParenthesis, i, ")");
      open.pop_back();
    }
    if (!open.empty()) return Fail(EquationFault::UnclosedParenthesis, open.back(), "(");
    return true;
  }

  bool CheckEqualSigns() {
    int depth = 0;
    bool seen = false;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      depth += text_[i] == '(' ? 1 : text_[i] == ')' ? -1 : 0;
      if (text_[i] != '=') continue;
      if (depth > 0) return Fail(EquationFault::EqualSignInParentheses, i, "=");
      if (seen) return Fail(EquationFault::MoreThanOneEqualSign, i, "=");
      seen = true;
    }
    return true;
  }

  // One side of the equation, [begin, end); records the positions of its top-level signs and
  // operators '+' and '-' in signs when given.
  bool ReadSide(std::size_t begin, std::size_t end, std::vector<std::size_t>* signs) {
    if (begin == end) return Fail(EquationFault::EmptySide, begin, "=");
    i_ = begin;
    end_index_ = end;
    return Expression(signs);
  }

  bool AtStop() const { return i_ == end_index_ || text_[i_] == ')'; }

  std::string Text(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

  // Where the operand that begins at i ends (for suggestions): a group, a call or a run of a
  // number or name, with the powers that follow it.
  std::size_t OperandEnd(std::size_t i) const {
    for (;;) {
      while (i < end_index_ && IsWordCharacter(text_[i])) ++i;
      if (i < end_index_ && text_[i] == '(') {
        for (int depth = 0; i < end_index_;) {
          depth += text_[i] == '(' ? 1 : text_[i] == ')' ? -1 : 0;
          ++i;
          if (depth == 0) break;
        }
      }
      if (i + 1 < end_index_ && text_[i] == '^' && !IsOperator(text_[i + 1])) {
        ++i;
        continue;
      }
      return i;
    }
  }

  // The operator at i follows another operator (at i - 1, or the leading sign).
  bool OperatorAfterOperator(std::size_t i, std::optional<std::size_t> operandStart) {
    const char previous = text_[i - 1];
    const char c = text_[i];
    const std::size_t after = OperandEnd(i + 1);
    const std::string left = operandStart ? Text(*operandStart, i - 1) : std::string();
    if (IsSign(c)) {
      return Fail(EquationFault::MisplacedSign, i, Text(i - 1, i + 1),
                  left + previous + "(" + Text(i, after) + ")");
    }
    std::string suggestion;
    if (previous == '*' && c == '*' && operandStart) suggestion = left + "^" + Text(i + 1, after);
    return Fail(EquationFault::TwoOperators, i, Text(i - 1, i + 1), suggestion);
  }

  // An expression from i_ up to the ')' that closes its group or the end of its side.
  bool Expression(std::vector<std::size_t>* signs) {
    if (IsSign(text_[i_])) {
      if (signs) signs->push_back(i_);
      ++i_;
      if (AtStop()) return Fail(EquationFault::OperatorAtEnd, i_ - 1, Text(i_ - 1, i_));
      if (IsOperator(text_[i_])) return OperatorAfterOperator(i_, std::nullopt);
    } else if (IsOperator(text_[i_])) {
      return Fail(EquationFault::OperatorAtStart, i_, Text(i_, i_ + 1));
    }
    for (;;) {
      const std::size_t start = i_;
      if (!Primary()) return false;
      if (AtStop()) return true;
      const char c = text_[i_];
      if (!IsOperator(c)) {
        return Fail(EquationFault::MissingOperator, i_, Text(start, OperandEnd(i_)),
                    Text(start, i_) + "*" + Text(i_, OperandEnd(i_)));
      }
      if (signs && IsSign(c)) signs->push_back(i_);
      ++i_;
      if (AtStop()) return Fail(EquationFault::OperatorAtEnd, i_ - 1, Text(i_ - 1, i_));
      if (IsOperator(text_[i_])) return OperatorAfterOperator(i_, start);
    }
  }

  // A parenthesised group at i_ ('('), the argument of a call or a group of its own.
  bool Group() {
    const std::size_t open = i_++;
    if (text_[i_] == ')') return Fail(EquationFault::EmptyParentheses, i_, Text(open, i_ + 1));
    if (!Expression(nullptr)) return false;
    ++i_;  // the ')', which the balance check guarantees
    return true;
  }

  bool Primary() {
    const char c = text_[i_];
    if (c == '(') return Group();
    if (IsDigit(c) || c == '.') return Number();
    return Word();
  }

  bool Number() {
    const std::size_t start = i_;
    std::size_t k = i_;
    const auto digits = [&] {
      const std::size_t from = k;
      while (k < end_index_ && IsDigit(text_[k])) ++k;
      return k - from;
    };
    const std::size_t whole = digits();
    bool point = false;
    std::size_t fraction = 0;
    if (k < end_index_ && text_[k] == '.') {
      point = true;
      ++k;
      fraction = digits();
    }
    const auto runEnd = [&](std::size_t from) {
      while (from < end_index_ && IsWordCharacter(text_[from])) ++from;
      return from;
    };
    if (whole + fraction == 0 || (point && fraction == 0)) {
      return Fail(EquationFault::MalformedNumber, start, Text(start, runEnd(k)),
                  whole > 0 && runEnd(k) == k ? Text(start, k - 1) : std::string());
    }
    const auto at = [&](std::size_t i) { return i < end_index_ ? text_[i] : '\0'; };
    if (at(k) == 'e' || at(k) == 'E') {
      if (IsDigit(at(k + 1))) {
        ++k;
        digits();
      } else if (IsSign(at(k + 1)) && IsDigit(at(k + 2))) {
        if (at(k) == 'e') {
          // MarkOperators takes that sign for an operator: 2e-3 would be 2 minus 3.
          std::size_t exponentEnd = k + 2;
          while (exponentEnd < end_index_ && IsDigit(text_[exponentEnd])) ++exponentEnd;
          std::string upper = Text(start, exponentEnd);
          upper[k - start] = 'E';
          return Fail(EquationFault::LowerCaseExponent, start, Text(start, exponentEnd), upper);
        }
        k += 2;
        digits();
      } else if (at(k) == 'E') {
        return Fail(EquationFault::MalformedNumber, start, Text(start, runEnd(k + 1)));
      }
    }
    if (at(k) == '.') return Fail(EquationFault::MalformedNumber, start, Text(start, runEnd(k)));
    if (IsLetter(at(k))) {
      const std::size_t wordEnd = runEnd(k);
      return Fail(EquationFault::NumberFollowedBy, start, Text(start, wordEnd),
                  Text(start, k) + "*" + Text(k, wordEnd));
    }
    const std::string number = Text(start, k);
    try {
      ConvertNumber(number);
    } catch (const ArithmeticError&) {
      return Fail(EquationFault::NumberOutOfRange, start, number);
    }
    i_ = k;
    return true;
  }

  bool Word() {
    const std::size_t start = i_;
    std::size_t k = i_;
    while (k < end_index_ && IsAlphanumeric(text_[k])) ++k;
    const std::string word = Text(start, k);
    const bool call = k < end_index_ && text_[k] == '(';
    if (IsVariable(word)) {
      sawVariable_ = true;
      i_ = k;
      return true;
    }
    if (IsVariable(word.substr(0, 1))) {
      // The evaluator reads only the first letter of a variable.
      const bool allVariables =
          std::ranges::all_of(word, [](char v) { return v == 'x' || v == 'y' || v == 'z'; });
      std::string product(1, word[0]);
      for (std::size_t j = 1; j < word.size(); ++j) {
        if (allVariables || j == 1) product += '*';
        product += word[j];
      }
      return Fail(EquationFault::VariableFollowedBy, start, word, product);
    }
    if (call) {
      if (word.front() == 'r' &&
          std::ranges::all_of(word.substr(1), [](char v) { return v == '0'; })) {
        return Fail(EquationFault::RootIndexZero, start, word, "r2");
      }
      if (!IsFunctionName(word)) return UnknownName(start, word);
      i_ = k;
      return Group();
    }
    if (IsFunctionName(word)) {
      return Fail(EquationFault::NameWithoutArgument, start, word, word + "(x)");
    }
    // A function name run into its argument: "sinx", "ln2".
    for (const FixedFunctionName& entry : FixedFunctionNames()) {
      const std::string_view rest =
          std::string_view(word).substr(std::min(word.size(), entry.name.size()));
      if (word.starts_with(entry.name) &&
          (IsVariable(rest) || (!rest.empty() && ScanNumber(rest) == rest.size()))) {
        return Fail(EquationFault::NameWithoutArgument, start, word,
                    std::string(entry.name) + "(" + std::string(rest) + ")");
      }
    }
    return UnknownName(start, word);
  }

  bool UnknownName(std::size_t start, const std::string& word) {
    std::string lower = word;
    std::ranges::transform(lower, lower.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    std::string suggestion(NameFor(word));
    if (suggestion.empty() && lower != word && (IsVariable(lower) || IsFunctionName(lower)))
      suggestion = lower;
    if (suggestion.empty()) suggestion = NameFor(lower);
    return Fail(EquationFault::UnknownName, start, word, suggestion);
  }

  // The left side followed by the terms of the right side, which begins at right, with their
  // signs flipped; signs holds the right side's top-level signs and operators '+' and '-'.
  std::string MovedAcross(std::string left, std::size_t right,
                          const std::vector<std::size_t>& signs) const {
    std::vector<std::size_t> starts = signs;
    const bool leadingSign = !signs.empty() && signs.front() == right;
    if (!leadingSign) starts.insert(starts.begin(), right);
    starts.push_back(text_.size());
    // A right side that is a single number 0 is dropped.
    if (starts.size() == 2) {
      const std::string term = Text(right + (leadingSign ? 1 : 0), text_.size());
      if (!IsLetter(term.front()) && ScanNumber(term) == term.size() && ConvertNumber(term) == 0)
        return left;
    }
    for (std::size_t t = 0; t + 1 < starts.size(); ++t) {
      const bool hasSign = t > 0 || leadingSign;
      const bool minus = hasSign && text_[starts[t]] == '-';
      left += minus ? '+' : '-';
      left += Text(starts[t] + (hasSign ? 1 : 0), starts[t + 1]);
    }
    return left;
  }

  std::string_view typed_;
  std::string text_;           // the typed text without blanks
  std::vector<Place> places_;  // where each character of text_ was typed
  Place end_;                  // the place right after the last character kept
  std::size_t i_ = 0;          // the reading position in text_
  std::size_t end_index_ = 0;  // the end of the side being read
  bool sawVariable_ = false;
  EquationCheck result_;
};

struct Message {
  std::string_view russian, english;
};

Message MessageFor(EquationFault fault) {
  switch (fault) {
    case EquationFault::None:
      break;
    case EquationFault::Empty:
      return {"Напишите уравнение, например 2*z=x^2-y^2",
              "Write an equation, for example 2*z=x^2-y^2"};
    case EquationFault::OutsideCharacter:
      return {
          "Знак «{}» не входит в запись уравнения: в ней цифры, x, y, z, имена функций, "
          "+ - * / ^ ( ) и =",
          "The character “{}” cannot stand in an equation: it is written with digits, x, y, "
          "z, function names, + - * / ^ ( ) and ="};
    case EquationFault::BlankInsideWord:
      return {"Пробел внутри «{}»: числа и имена пишутся слитно, между множителями ставится *",
              "A blank inside “{}”: numbers and names are written without blanks, and * stands "
              "between factors"};
    case EquationFault::UnknownName:
      return {"Неизвестное имя «{}». Известны: x, y, z и функции {names}",
              "Unknown name “{}”. Known are x, y, z and the functions {names}"};
    case EquationFault::NameWithoutArgument:
      return {"Аргумент функции «{}» пишется в скобках",
              "“{}”: a function's argument is written in parentheses"};
    case EquationFault::VariableFollowedBy:
      return {"«{}»: переменная - одна буква x, y или z; произведение пишется через *",
              "“{}”: a variable is one letter, x, y or z; a product is written with *"};
    case EquationFault::NumberFollowedBy:
      return {"«{}»: после числа стоят буквы; произведение пишется через *",
              "“{}”: letters after a number; a product is written with *"};
    case EquationFault::MissingOperator:
      return {"В «{}» не хватает знака операции", "“{}”: an operator is missing"};
    case EquationFault::MalformedNumber:
      return {"«{}» - неправильная запись числа", "“{}” is not a number"};
    case EquationFault::LowerCaseExponent:
      return {"«{}»: показатель степени со знаком пишется после заглавной E",
              "“{}”: an exponent with a sign is written after a capital E"};
    case EquationFault::NumberOutOfRange:
      return {"Число «{}» слишком велико", "The number “{}” is too large"};
    case EquationFault::RootIndexZero:
      return {"«{}»: показатель корня - натуральное число, как в r2 и r3",
              "“{}”: a root's index is a natural number, as in r2 and r3"};
    case EquationFault::UnclosedParenthesis:
      return {"Эта скобка не закрыта", "This parenthesis is never closed"};
    case EquationFault::UnopenedParenthesis:
      return {"Эта скобка ничего не закрывает", "This parenthesis closes nothing"};
    case EquationFault::EmptyParentheses:
      return {"Пустые скобки «{}»: впишите в них выражение",
              "Empty parentheses “{}”: write an expression between them"};
    case EquationFault::TwoOperators:
      return {"Два знака операции подряд: «{}»", "Two operators in a row: “{}”"};
    case EquationFault::OperatorAtStart:
      return {"Перед знаком «{}» ничего нет", "Nothing stands before the operator “{}”"};
    case EquationFault::OperatorAtEnd:
      return {"После знака «{}» ничего нет", "Nothing stands after the operator “{}”"};
    case EquationFault::MisplacedSign:
      return {"«{}»: знак после знака операции пишется в скобках",
              "“{}”: a sign after an operator is written in parentheses"};
    case EquationFault::MoreThanOneEqualSign:
      return {"В уравнении только один знак =", "An equation has only one equal sign"};
    case EquationFault::EqualSignInParentheses:
      return {"Знак = не может стоять в скобках", "The equal sign cannot stand in parentheses"};
    case EquationFault::EmptySide:
      return {"Одна из частей уравнения пуста: напишите выражения слева и справа от =",
              "A side of the equation is empty: write an expression on each side of ="};
    case EquationFault::NoVariable:
      return {"В уравнении нет ни x, ни y, ни z", "The equation holds none of x, y, z"};
    case EquationFault::TooLong:
      return {"Уравнение слишком длинное: не более 254 знаков, знак ^ считается за три",
              "The equation is too long: at most 254 characters, each ^ counting three"};
  }
  return {};
}

// The functions' names for a message: each fixed function once, by its last name in the table
// (the usual arctg, arcctg, arcsin, arccos rather than the first names of the arc functions),
// then the roots.
std::string FunctionList() {
  const auto names = FixedFunctionNames();
  std::string list;
  for (auto entry = names.begin(); entry != names.end(); ++entry) {
    const auto same = [&](const FixedFunctionName& other) { return other.id == entry->id; };
    if (std::find_if(names.begin(), entry, same) != entry) continue;
    list += std::find_if(names.rbegin(), names.rend(), same)->name;
    list += ", ";
  }
  return list + "r2, r3, ...";
}

// A Cyrillic letter typed for the Latin one it looks like (the keyboard left in the Russian
// layout): х, у, з for x, y, z.
bool CyrillicLookAlike(std::string_view character) {
  for (std::string_view letter : {"х", "у", "з", "Х", "У", "З"}) {
    if (character == letter) return true;
  }
  return false;
}

void ReplaceAll(std::string& text, std::string_view key, std::string_view value) {
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
}

}  // namespace

EquationCheck CheckEquation(std::string_view text) {
  return Checker(text).Run();
}

std::string EquationMessage(const EquationCheck& check, MessageLanguage language) {
  if (check.Accepted()) return {};
  const Message message = MessageFor(check.fault);
  const bool russian = language == MessageLanguage::Russian;
  std::string text(russian ? message.russian : message.english);
  ReplaceAll(text, "{names}", FunctionList());
  ReplaceAll(text, "{}", check.subject);
  if (!check.suggestion.empty()) {
    text += russian ? " (напишите " : " (write ";
    text += check.suggestion;
    text += ")";
  }
  if (check.fault == EquationFault::OutsideCharacter && CyrillicLookAlike(check.subject)) {
    text += russian ? ". «" + check.subject +
                          "» - русская буква: переключите клавиатуру на латинскую раскладку"
                    : ". “" + check.subject +
                          "” is a Cyrillic letter: switch the keyboard to the Latin layout";
  }
  return text;
}

}  // namespace sections
