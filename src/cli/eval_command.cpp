#include <iostream>

#include "cli/commands.h"

namespace sections::cli {

int RunEval(const std::vector<std::string>&) {
  std::cerr << "sections-cli: eval is not available yet\n";
  return 2;
}

}  // namespace sections::cli
