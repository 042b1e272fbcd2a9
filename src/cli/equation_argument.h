#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "expr/checker.h"
#include "lesson/command_line.h"

namespace sections::cli {

// The evaluable form of the surface given by --expr EQUATION or --surface KEY (a gallery key),
// or nothing after writing why to stderr, followed by usage where the key is unknown.
std::optional<std::string> EvaluableEquation(const std::string& option, const std::string& value,
                                             const char* usage);

}  // namespace sections::cli
