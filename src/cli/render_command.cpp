#include <iostream>

#include "cli/commands.h"

namespace sections::cli {

int RunRender(const std::vector<std::string>&) {
  std::cerr << "sections-cli: render is not available yet\n";
  return 2;
}

}  // namespace sections::cli
