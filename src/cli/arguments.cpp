/*
 * Reports a refused command line on stderr and yields the exit status.
 */
#include "cli/arguments.h"

#include <cstdio>
#include <iostream>

namespace sections::cli {

int RefuseUsage(const std::string& why, const char* usage) {
  std::cerr << "sections-cli: " << why << "\n" << usage;
  return kUsageError;
}

}  // namespace sections::cli
