#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr const char* kHelp =
    "usage: sections-cli COMMAND ARGS...\n"
    "commands:\n"
    "  eval [--reference] TEXT X Y Z\n"
    "                         evaluate TEXT at the point (x, y, z)\n"
    "  layout N [W H]         print the drawing layout for scale N and client size W x H\n"
    "  render --scale N ...   draw the section window's picture into a PNG file\n"
    "  --help                 show this list\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
  std::cerr << "sections-cli: unknown command '" << command << "'\n" << kHelp;
  return 2;
}
