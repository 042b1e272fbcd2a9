/*
 * The program's entry: picks a subcommand by its first argument, passes on the rest and returns
 * its status as the exit status. Before leaving it makes sure that standard output was really
 * written, since the results of several commands go there.
 */
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr const char* kHelp =
    "usage: sections-cli COMMAND ARGS...\n"
    "commands:\n"
    "  eval [--reference] TEXT X Y Z\n"
    "                         evaluate TEXT at the point (x, y, z)\n"
    "  layout N [W H]         print the drawing layout for scale N and client size W x H\n"
    "  render --scale N ...   draw the section window's picture into a PNG, SVG or PDF file\n"
    "  atlas --scale N ...    draw a family's sections in true shape, a view each: PNG, SVG or "
    "PDF\n"
    "  check TEXT [--lang ru|en]\n"
    "                         print the evaluable form of an equation, or why it is refused\n"
    "  gallery                list the classic surfaces: key, equation, name\n"
    "  --help                 show this list\n";

// Whether everything written to standard output has reached it; if not, writes why to stderr.
// Without this check output lost to a full disk would pass for success.
bool FlushStandardOutput() {
  // Cleared so that an error left over from earlier work is not reported as the reason for a
  // failed flush.
  errno = 0;
  // The C++ stream is flushed first because by default it hands its text to stdout, whose own
  // buffer is then emptied by fflush.
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // A flush can succeed although an earlier write failed, so the lasting error marks of both
  // streams are tested too.
  if (flushed && std::cout && std::ferror(stdout) == 0) return true;
  // Saved at once, because writing to stderr may change errno. It can be 0 when the failure
  // happened before this function, and then no reason is printed.
  const int error = errno;
  std::cerr << "sections-cli: cannot write to standard output";
  if (error != 0) std::cerr << ": " << std::system_category().message(error);
  std::cerr << "\n";
  return false;
}

int Run(std::vector<std::string> args) {
  if (args.empty()) {
    std::cerr << kHelp;
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (command == "eval") return sections::cli::RunEval(args);
  if (command == "layout") return sections::cli::RunLayout(args);
  if (command == "render") return sections::cli::RunRender(args);
  if (command == "atlas") return sections::cli::RunAtlas(args);
  if (command == "check") return sections::cli::RunCheck(args);
  if (command == "gallery") return sections::cli::RunGallery(args);
  std::cerr << "sections-cli: unknown command '" << command << "'\n" << kHelp;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  // Lost output overrides the command's own status, whether that was success or an arithmetic
  // fault.
  return FlushStandardOutput() ? status : 1;
}
