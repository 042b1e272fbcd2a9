/*
 * Turns a list of option and value pairs into a lesson or into a refusal that can be shown as it
 * stands. Values are checked while the list is walked, then the rules that join several options,
 * then the equation; MakeLesson runs only once all of that has passed. A refused equation is laid
 * out by PrintRefusal, which uses Escaped both to show the text and to measure where the caret
 * goes.
 */
#include "lesson/command_line.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "lesson/lesson_file.h"
#include "sections/gallery.h"
#include "sections/sweep.h"

namespace sections {

// Leaves out -o, which ParseLessonCommand accepts only when takesOutput is true.
const char* const kLessonOptionsUsage =
    "  --scale N [--frequency F] [--resolution R] [--sweep x|y|z]...\n"
    "  [--expr EQUATION | --surface KEY] [--lang ru|en]\n"
    "  Defaults: F 1, R 1, the sample surface 2*z=x^2-y^2; --sweep names the\n"
    "  families drawn, in order.\n";

namespace {

// The length of the UTF-8 sequence at text[i] when it is whole and not a C1 control, else 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the comparisons below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // Leads above 0xf4 fall into the branch for 3 and are turned away by the next test. 0x80 to 0xc1
  // give 0: continuation bytes, and leads that could only begin overlong forms.
  const std::size_t length = lead >= 0xf0 && lead <= 0xf4   ? 4
                             : lead >= 0xe0                 ? 3
                             : lead >= 0xc2 && lead <= 0xdf ? 2
                                                            : 0;
  // The size test also keeps the reads of the later bytes inside text, so a sequence cut off at
  // the end counts as broken.
  if (length == 0 || lead > 0xf4 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if ((lead == 0xe0 && byte(i + 1) < 0xa0) || (lead == 0xed && byte(i + 1) >= 0xa0) ||
      (lead == 0xf0 && byte(i + 1) < 0x90) || (lead == 0xf4 && byte(i + 1) >= 0x90))
    return 0;
  if (lead == 0xc2 && byte(i + 1) < 0xa0) return 0;  // U+0080 .. U+009F
  return length;
}

}  // namespace

// A backslash is copied unchanged, so the result is for reading and not for decoding back.
std::string Escaped(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const std::size_t length = c >= 0x80 ? SequenceLength(text, i) : 0; length > 0) {
      shown.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      // Backslash, x, two digits and the terminating zero; c is unsigned, so it never needs more
      // than two digits.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    }
    // Only one byte is consumed after a broken sequence, and the next is judged afresh: ff 2e 70
    // becomes \xff.p, and the control c2 9b becomes \xc2\x9b.
    ++i;
  }
  return shown;
}

std::optional<MessageLanguage> ParseLanguage(const std::string& text) {
  if (text == "ru") return MessageLanguage::Russian;
  if (text == "en") return MessageLanguage::English;
  return std::nullopt;
}

// check.offset is a byte position in text and must not exceed its size, or substr throws;
// check.column counts from 0 and is shown from 1.
void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language) {
  out << (language == MessageLanguage::Russian ? "позиция " : "position ") << check.column + 1
      << ": " << Escaped(EquationMessage(check, language)) << '\n';
  // The caret stands under the fault's first character as shown, escapes counted at their width.
  const std::string before = Escaped(std::string_view(text).substr(0, check.offset));
  // Counts every byte that does not continue a UTF-8 sequence, so a Cyrillic letter of two bytes
  // is 1 wide, while a tab, shown as \t, is 2.
  const auto width = std::count_if(before.begin(), before.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  });
  out << "  " << Escaped(text) << "\n  " << std::string(static_cast<std::size_t>(width), ' ')
      << "^\n";
}

namespace {

// Digits only, so signs and spaces are refused. At most nine of them, leading zeros included, keep
// the value within 999999999, which a 32-bit int holds, so stoi cannot throw.
std::optional<int> WholeArgument(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(text);
}

}  // namespace

std::variant<LessonCommand, ArgumentRefusal> ParseLessonCommand(
    const std::vector<std::string>& args, bool takesOutput) {
  // The flag is true for mistakes in the options and false for a refused equation, which lets the
  // caller tell them apart.
  const auto refuse = [](const std::string& why) { return ArgumentRefusal{why, true}; };
  std::string equation = "2*z=x^2-y^2";
  std::string expressionOption;
  std::optional<int> n;
  int frequency = 1;
  int resolution = 1;
  std::vector<Axis> families;
  std::optional<MessageLanguage> language;
  LessonCommand command;
  // Whatever follows an option is its value, even if it looks like an option: "--scale --lang"
  // fails as a bad N.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    // Tested before the value is looked for, so an unknown last option is reported as unknown. It
    // also leaves -o as the only case for the final else below.
    const bool known = option == "--expr" || option == "--surface" || option == "--scale" ||
                       option == "--frequency" || option == "--resolution" || option == "--sweep" ||
                       option == "--lang" || (takesOutput && option == "-o");
    if (!known) return refuse("unknown option '" + Escaped(option) + "'");
    if (i + 1 >= args.size()) return refuse("'" + option + "' needs a value");
    const std::string& value = args[i + 1];
    if (option == "--expr" || option == "--surface") {
      // Repeating the same option is refused too. Other repeated options let the last value win,
      // except --sweep, which collects them in order, duplicates included.
      if (!expressionOption.empty())
        return refuse("--expr and --surface name one surface, given twice here");
      expressionOption = option;
      equation = value;
      if (option == "--surface") {
        const GallerySurface* surface = FindGallerySurface(value);
        if (surface == nullptr) return refuse("no surface '" + Escaped(value) + "' in the gallery");
        equation = surface->Equation;
      }
    } else if (option == "--scale") {
      n = WholeArgument(value);
      if (!n || !IsDrawableScale(*n))
        return refuse("N must be a whole number from " + std::to_string(kSmallestScale) + " to " +
                      std::to_string(LargestScale()));
    } else if (option == "--frequency") {
      // Only the lower limit can be tested here, because the upper one depends on N, which may
      // come later in the list.
      const std::optional<int> f = WholeArgument(value);
      if (!f || *f < 1) return refuse("the frequency must be a whole number of at least 1");
      frequency = *f;
    } else if (option == "--resolution") {
      const std::optional<int> r = WholeArgument(value);
      if (!r || !IsResolution(*r)) return refuse(kResolutionRefusal);
      resolution = *r;
    } else if (option == "--sweep") {
      if (value != "x" && value != "y" && value != "z") return refuse("--sweep takes x, y or z");
      families.push_back(value == "x" ? Axis::X : value == "y" ? Axis::Y : Axis::Z);
    } else if (option == "--lang") {
      language = ParseLanguage(value);
      if (!language) return refuse("--lang takes ru or en, not '" + Escaped(value) + "'");
    } else {
      command.Output = value;
    }
  }
  if (!n) return refuse("--scale N is required");
  if (frequency > LargestFrequency(*n))
    return refuse("the frequency for N = " + std::to_string(*n) + " must be from 1 to " +
                  std::to_string(LargestFrequency(*n)));
  if (takesOutput && command.Output.empty()) return refuse("-o FILE.sections is required");
  // Checked after the loop so that --lang takes effect wherever it stands. The built-in equation
  // passes through here as well.
  const EquationCheck check = CheckEquation(equation);
  if (!check.Accepted()) {
    std::ostringstream why;
    why << (expressionOption.empty() ? "--expr" : expressionOption) << " refused, ";
    PrintRefusal(why, equation, check, language.value_or(MessageLanguage::English));
    std::string text = why.str();
    // PrintRefusal ends its caret line with a newline; the other refusals carry none.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return ArgumentRefusal{text, false};
  }
  // The language is handed on still empty when --lang was absent; English is assumed only for the
  // refusal text above.
  command.Lesson =
      MakeLesson(language, equation, *n, frequency, resolution, std::move(families), std::nullopt);
  return command;
}

}  // namespace sections
