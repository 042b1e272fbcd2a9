#pragma once

#include <string>
#include <string_view>

#include "lesson/command_line.h"

namespace sections::cli {

// The exit status of a usage error or a refused value.
inline constexpr int kUsageError = 2;

// Writes "sections-cli: why" (one line) and then usage to stderr; returns kUsageError.
int RefuseUsage(const std::string& why, const char* usage);

}  // namespace sections::cli
