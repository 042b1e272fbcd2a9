/*
 * Converts between command-line options and lesson files in both directions. RunLesson parses
 * options and writes them as a lesson; WithLessonOptions reads a lesson and puts equivalent
 * options into an argument list, so a drawing command needs no lesson handling of its own but must
 * expand its arguments before parsing them.
 */
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "lesson/command_line.h"
#include "lesson/lesson_file.h"
#include "sections/section.h"

namespace sections::cli {

const char* const kLessonUsage =
    "usage: sections-cli lesson --scale N [--frequency F] [--resolution R]\n"
    "         [--sweep x|y|z]... [--expr EQUATION | --surface KEY] [--lang ru|en]\n"
    "         -o FILE.sections\n"
    "  writes a lesson file that the section window opens (sections FILE.sections,\n"
    "  or \"Open lesson...\") and render --lesson draws: the surface, the scale N,\n"
    "  the frequency and coefficient (defaults F 1, R 1, the sample surface) and\n"
    "  the families of --sweep, drawn in the order given.\n";

int RunLesson(const std::vector<std::string>& args) {
  const auto parsed = ParseLessonCommand(args, true);
  if (const ArgumentRefusal* refusal = std::get_if<ArgumentRefusal>(&parsed)) {
    // The refusal itself says whether the usage text helps; without it only the reason is printed.
    if (refusal->Usage) return RefuseUsage(refusal->Why, kLessonUsage);
    std::cerr << "sections-cli: " << refusal->Why << "\n";
    return kUsageError;
  }
  const LessonCommand& command = std::get<LessonCommand>(parsed);
  // Checked before writing, so a wrong name leaves no file behind.
  if (!command.Output.ends_with(kLessonExtension))
    return RefuseUsage("the lesson's file name must end in .sections", kLessonUsage);
  const std::string why = WriteLessonFile(command.Output, command.Lesson);
  if (!why.empty()) {
    std::cerr << "sections-cli: cannot write '" << Escaped(command.Output) << "': " << why << "\n";
    return 1;
  }
  return 0;
}

std::optional<std::vector<std::string>> WithLessonOptions(const std::vector<std::string>& args,
                                                          const char* usage) {
  std::vector<std::string> expanded;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--lesson") {
      expanded.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      RefuseUsage("'--lesson' needs a value", usage);
      return std::nullopt;
    }
    // The path is consumed here, so neither --lesson nor its file name reaches the expanded list.
    const std::string& path = args[++i];
    const LessonOrRefusal read = ReadLessonFile(path);
    if (const LessonRefusal* refusal = std::get_if<LessonRefusal>(&read)) {
      std::cerr << "sections-cli: "
                << Escaped(LessonNotOpened(path, *refusal, MessageLanguage::English)) << "\n";
      return std::nullopt;
    }
    const Lesson& lesson = std::get<Lesson>(read);
    // The options go in where --lesson stood, so their place among the other arguments counts: an
    // --expr after the lesson replaces its equation. Typed is passed as it is, so it is checked
    // again like an equation given by hand.
    expanded.insert(expanded.end(), {"--scale", std::to_string(lesson.ScaleN), "--frequency",
                                     std::to_string(lesson.Frequency), "--resolution",
                                     std::to_string(lesson.Resolution), "--expr", lesson.Typed});
    // Families become --sweep options in the lesson's order; they add to other steps on the
    // command line instead of replacing them.
    for (const Axis axis : lesson.Families)
      expanded.insert(expanded.end(), {"--sweep", std::string(1, AxisLower(axis))});
  }
  return expanded;
}

}  // namespace sections::cli
