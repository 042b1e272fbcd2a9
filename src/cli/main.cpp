/*
 * Dispatches the program's first argument to a subcommand through a table and turns the result
 * into the exit status. Run answers help and version requests itself, and otherwise hands the
 * remaining arguments to the matching entry. Whatever the outcome, main then flushes standard
 * output, because a failure there changes the status.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace {

using namespace sections::cli;

struct Command {
  const char* Name;
  int (*Run)(const std::vector<std::string>& args);
  // Points to the variable that holds the text, not to the text: the variables are only declared
  // here, so their addresses can stand in a constexpr table but their values cannot.
  const char* const* Usage;
};

// Every subcommand. --help anywhere after a command's name prints its usage instead of running.
constexpr Command kCommands[] = {
    {"eval", RunEval, &kEvalUsage},       {"layout", RunLayout, &kLayoutUsage},
    {"render", RunRender, &kRenderUsage}, {"atlas", RunAtlas, &kAtlasUsage},
    {"check", RunCheck, &kCheckUsage},    {"gallery", RunGallery, &kGalleryUsage},
    {"lesson", RunLesson, &kLessonUsage}, {"worksheet", RunWorksheet, &kWorksheetUsage},
};

constexpr const char* kHelp =
    "usage: sections-cli COMMAND ARGS...\n"
    "commands:\n"
    "  eval [--reference] TEXT X Y Z\n"
    "                  evaluate TEXT at the point (x, y, z)\n"
    "  layout N [W H]  print the drawing layout for scale N and client size W x H\n"
    "  render --scale N ...\n"
    "                  draw the section window's picture: a PNG, SVG or PDF file\n"
    "  atlas --scale N ...\n"
    "                  draw a family's sections in true shape, a view each\n"
    "  check TEXT [--lang ru|en]\n"
    "                  print the evaluable form of an equation, or why it is refused\n"
    "  gallery         list the classic surfaces: key, equation, name\n"
    "  lesson --scale N ... -o FILE.sections\n"
    "                  write a lesson file for the section window\n"
    "  worksheet --scale N ... -o FILE.pdf\n"
    "                  print the section window's picture on an A4 or Letter page\n"
    "  --help          show this list; after a command, that command's usage\n"
    "  --version       show the program's version\n";

// Whether everything written to standard output has reached it; if not, writes why to stderr.
// Without this check output lost to a full disk would pass for success.
bool FlushStandardOutput() {
  // Cleared first so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  // The stream is flushed before stdout, since its output may pass through stdout's buffer.
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // fflush covers this flush alone; the states of the stream and of stdout also reveal a write
  // that failed earlier.
  if (flushed && std::cout && std::ferror(stdout) == 0) return true;
  // Saved before anything goes to stderr, as those writes may change errno. If it is 0, the
  // message gives no reason.
  const int error = errno;
  std::cerr << "sections-cli: cannot write to standard output";
  if (error != 0) std::cerr << ": " << std::system_category().message(error);
  std::cerr << "\n";
  return false;
}

int Run(std::vector<std::string> args) {
  if (args.empty()) return RefuseUsage("no command given", kHelp);
  const std::string name = args.front();
  // With the name removed, a subcommand sees only its own arguments.
  args.erase(args.begin());
  if (name == "--help" || name == "-h" || name == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (name == "--version") {
    // The macro has to be a string literal, as it is joined to its neighbours at compile time.
    std::cout << "sections-cli " SECTIONS_VERSION "\n";
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != command.Name) continue;
    // Looked for before the command runs, so "eval --help" prints the usage and is not refused for
    // too few arguments.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      std::cout << *command.Usage;
      return 0;
    }
    return command.Run(args);
  }
  return RefuseUsage("unknown command '" + sections::Escaped(name) + "'", kHelp);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  // Lost output gives 1 whatever the command returned, even 2 or 3.
  return FlushStandardOutput() ? status : 1;
}
