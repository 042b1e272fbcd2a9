#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "expr/checker.h"
#include "lesson/lesson.h"

namespace sections {

// text as it may safely reach a terminal: control characters as \n, \t, \r or \xNN, bytes that
// are not UTF-8 and the C1 controls as \xNN; everything else unchanged.
std::string Escaped(std::string_view text);

// The language of a --lang value ("ru" or "en"), or nothing.
std::optional<MessageLanguage> ParseLanguage(const std::string& text);

// Writes the refusal of text: "position P: MESSAGE", then the text and a caret line under the
// fault; control characters and bytes that are not UTF-8 are shown escaped (Escaped).
void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language);

// A lesson given on a command line: --expr EQUATION or --surface KEY (the sample without
// either), --scale N (required), --frequency F and --resolution R (1 without them), --sweep
// x|y|z as often as wanted (the families, in order) and --lang ru|en; with an output, also
// -o FILE.sections (required).
struct LessonCommand {
  sections::Lesson Lesson;
  std::string Output;
};

// Why the arguments are refused: one line, followed by the usage where Usage is set; an
// equation's refusal is its position, message and caret lines, without the usage.
struct ArgumentRefusal {
  std::string Why;
  bool Usage = true;
};

std::variant<LessonCommand, ArgumentRefusal> ParseLessonCommand(
    const std::vector<std::string>& args, bool takesOutput);

// The usage of those options, after the program's name and command.
extern const char* const kLessonOptionsUsage;

}  // namespace sections
