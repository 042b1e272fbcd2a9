#include <iostream>

#include "cli/commands.h"

namespace sections::cli {

int RunLayout(const std::vector<std::string>&) {
  std::cerr << "sections-cli: layout is not available yet\n";
  return 2;
}

}  // namespace sections::cli
